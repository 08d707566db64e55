/*
 * Brings up and tears down the engine state a level benchmark needs. Booting sets the asset path
 * and save folder before the engine is built, then registers the component types and loads the
 * asset and design tables. Shutdown undoes the per-run part, so a boot and a shutdown belong
 * together around each run.
 */
#include "bench/support/LevelBench.h"

#include <filesystem>

#include "bench/support/BenchSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetTable.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/SingletonBase.h"
#include "gameplay/actors/ActorComponents.h"
#include "gameplay/attachments/AttachmentComponents.h"
#include "gameplay/camera/CameraComponents.h"
#include "gameplay/cars/CarComponents.h"
#include "gameplay/level/LevelComponents.h"
#include "gameplay/props/PropsComponents.h"
#include "gameplay/weapons/WeaponsComponents.h"

namespace bench_support {

std::unique_ptr<engine::Engine> BootLevelEngine(const char* benchName) {
    engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
    engine::Application::SetAssetPath(AssetDir());
    engine::Application::SetSaveFolder(BenchDir("GAME_BENCH_DIR", benchName).string());
    auto engine = std::make_unique<engine::Engine>();
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimComponents();
    engine::RegisterRenderComponents();
    RegisterActorComponents();
    RegisterCarComponents();
    RegisterCameraComponents();
    RegisterLevelComponents();
    RegisterPropsComponents();
    RegisterAttachmentComponents();
    RegisterWeaponsComponents();
    // Loaded on each boot, since ShutdownLevelEngine sets it back to null; the design tables below
    // are read on the first boot only.
    ResHelper::SetAllAssets(engine::AssetTable::Load("AllAssets.json"));
    // The tables are read once for the whole program.
    static const bool loaded =
        ConfigsManager::Instance().loadAllFromFile(std::filesystem::path(AssetDir()) / "design.bytes");
    (void)loaded;
    return engine;
}

// Takes the caller's pointer by reference and leaves it null. The singletons are dropped while the
// engine still exists, and the preference store is closed last.
void ShutdownLevelEngine(std::unique_ptr<engine::Engine>& engine) {
    DropAllSingletons();
    engine.reset();
    ResHelper::SetAllAssets(nullptr);
    engine::Prefs::Close();
}

}  // namespace bench_support
