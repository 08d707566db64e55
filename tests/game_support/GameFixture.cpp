#include "tests/game_support/GameFixture.h"

#include "app/GameBoot.h"
#include "engine/assets/RemoteContent.h"
#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "foundation/events/SingletonBase.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Launch.h"
#include "foundation/startup/StartupHooks.h"
#include "ui/framework/UIManager.h"

namespace testing_support {
namespace {

// The store, the mirror and the services outlive an engine; each test must start from none of them.
void ForgetProcessState() {
    engine::Prefs::Close();
    Archive::AllArchieveData.Clear();
    DropAllSingletons();
}

}  // namespace

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    engine::Application::SetAssetPath(AssetDir().string());
    ForgetProcessState();
    clock = std::make_shared<ManualWallClock>(WallClock::UtcInstant(2026, 3, 2, 9));
    WallClock::Install(clock);
}

void GameFixture::TearDown() {
    engine::RemoteContent::Faults() = {};
    StartupHooks::Reset();
    WallClock::Install(std::make_shared<SystemWallClock>());
    EngineFixture::TearDown();
    ForgetProcessState();
}

Launch* GameFixture::Boot() {
    BootGame();
    BeforeSplash();
    if (!engine::SceneManager::LoadScene(SplashSceneName)) return nullptr;
    for (int i = 0; i < 2000 && !Launch::Singleton(); ++i) Frames(1);
    Frames(2);
    return Launch::Singleton();
}

}  // namespace testing_support

namespace testing_support {

void GameFixture::CloseBootWindows() {
    UIManager::Singleton().CloseAllWindow(true);
    Frames(2);
}

}  // namespace testing_support
