// Wall time of a cold start: from a new engine over the built content and an empty save folder
// to the launch component asking for the first logic scene. The splash's fixed wait before
// "launch" loads is set to zero so that only the work is counted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "bench/support/BenchSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Launch.h"
#include "foundation/startup/Splash.h"

namespace {

// Frames until the launch component has asked for the first logic scene; -1 when it never did.
int BootToFirstLogicScene(engine::Engine& engine) {
    BootGame();
    if (!engine::SceneManager::LoadScene(SplashSceneName)) return -1;
    for (int frame = 1; frame <= 2000; ++frame) {
        engine.RunFrames(1);
        if (Splash* splash = engine.FindFirst<Splash>()) splash->delayLaunchTime = 0;
        if (const Launch* launch = Launch::Singleton(); launch && launch->IsInitCmp()) return frame;
    }
    return -1;
}

void BM_ColdStartToFirstLogicScene(benchmark::State& state) {
    engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
    engine::Application::SetAssetPath(bench_support::AssetDir());
    const auto save = std::filesystem::temp_directory_path() / "game-startup-bench";
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Prefs::Close();
        Archive::AllArchieveData.Clear();
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        engine::Application::SetSaveFolder(save.string());
        engine::Random::Seed(1);
        state.ResumeTiming();
        auto engine = std::make_unique<engine::Engine>();
        frames = BootToFirstLogicScene(*engine);
        state.PauseTiming();
        engine.reset();  // shutting down is not part of a start
        state.ResumeTiming();
        if (frames < 0) {
            state.SkipWithError("start-up never reached the first logic scene");
            break;
        }
    }
    state.counters["frames"] = frames;
    engine::Prefs::Close();
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_ColdStartToFirstLogicScene)->Unit(benchmark::kMillisecond);

}  // namespace
