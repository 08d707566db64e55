// One race frame drawn by the window's OpenGL renderer (the scene walk and the world, then shown), in
// milliseconds per frame; against a bare clear and show of a window of the same size. It needs a display
// (xvfb-run -a with LIBGL_ALWAYS_SOFTWARE=1 for the software renderer) and says so when there is none.
// After the table it prints the race frame's time over the bare one's.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/support/LevelBench.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/SceneWalk.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/LevelSet.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kLevel = 1001;

// One hidden window for the whole program; none without a display.
engine::DesktopWindow* Window(std::string& problem) {
    static std::string why;
    static std::unique_ptr<engine::DesktopWindow> window = [] {
        engine::DesktopWindow::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        return engine::DesktopWindow::Open(o, why);
    }();
    problem = why;
    return window.get();
}

// A default level two seconds into its race, its camera following the player's car.
std::unique_ptr<engine::Engine> RaceUnderWay() {
    auto engine = bench_support::BootLevelEngine("render");
    // The cameras fill the window, as the game keeps its screen at the window's size; the window
    // was opened before this engine, so it could not say so itself.
    engine::Screen::SetResolution(kWidth, kHeight);
    ResHelper::Instantiate("Entities/Other/FollowCamera");
    LevelRuntime* level = engine::Templates::Copy("LevelRoot")->GetComponent<LevelRuntime>();
    level->Load(ConfigsManager::Instance().LevelSet.GetItem(kLevel), GameLevelType::Normal);
    if (level->host) level->host->AddMaxHP(1000000);
    level->Play();
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->StartRun();
    engine->RunFrames(120);
    return engine;
}

void RaceFrame(benchmark::State& state) {
    std::string problem;
    engine::DesktopWindow* window = Window(problem);
    if (!window) {
        state.SkipWithError(("needs a display: " + problem).c_str());
        return;
    }
    auto engine = RaceUnderWay();
    const engine::ui::DrawList ui;
    const std::vector<engine::ui::GlyphPage> pages;
    std::size_t solids = 0;
    for (auto _ : state) {
        const engine::SceneFrame frame = engine::SceneWalk::Collect();
        solids = frame.solids.size();
        window->Draw(frame, ui, pages);
        window->Present();
        glFinish();
    }
    state.counters["solids"] = static_cast<double>(solids);
    bench_support::ShutdownLevelEngine(engine);
}
BENCHMARK(RaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The bare library: clear the same window and show it.
void BareClearAndSwap(benchmark::State& state) {
    std::string problem;
    engine::DesktopWindow* window = Window(problem);
    if (!window) {
        state.SkipWithError(("needs a display: " + problem).c_str());
        return;
    }
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->Present();
        glFinish();
    }
}
BENCHMARK(BareClearAndSwap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The console table as usual, keeping each benchmark's real time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                realTime[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> realTime;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto race = reporter.realTime.find("RaceFrame"), bare = reporter.realTime.find("BareClearAndSwap");
    if (race == reporter.realTime.end() || bare == reporter.realTime.end() || !(bare->second > 0)) {
        std::printf("race frame / bare clear-and-show: not measured (both benchmarks must run)\n");
        return 0;
    }
    std::printf("race frame / bare clear-and-show: %.2fx (%.2f ms / %.2f ms)\n", race->second / bare->second,
                race->second, bare->second);
    return 0;
}
