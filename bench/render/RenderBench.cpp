// One race frame drawn by the window's OpenGL renderer (the scene walk, the world and the race HUD over
// it, then shown), in milliseconds per frame; against a bare clear and show of a window of the same size. It
// needs a display (xvfb-run -a with LIBGL_ALWAYS_SOFTWARE=1 for the software renderer) and says so when there
// is none. After the table it prints the race frame's time over the bare one's (and the HUD alone's, and the
// race frame's without its solids).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/support/LevelBench.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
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

// The race HUD as the battle window of the Main package shows it two seconds into the first level
// (rank, distance, the steering tip), laid out for the phone screen; null with why when the built
// assets lack it.
engine::ui::RootPanel* ShowBattleHud(std::string& problem) {
    engine::ui::Stage::SetScreenSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    engine::ui::Package::AddPackage("UI/Base");
    engine::ui::Package::AddPackage("UI/Main");
    engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    auto hud = engine::ui::Package::CreateObject("Main", "BattleWindow");
    if (!root || !hud) {
        problem = "the Main package's battle window is not in the built assets";
        return nullptr;
    }
    root->SetUiScale(750, 1334);
    auto* battle = root->AddChild(std::move(hud))->As<engine::ui::Panel>();
    battle->FillRoot();
    const std::pair<const char*, const char*> texts[] = {
        {"selfRank.title", "Rank"},     {"selfRank.rankTxt", "2"},
        {"selfRank.totalCarTxt", "/5"}, {"selfMileage.title", "Distance"},
        {"selfMileage.rankTxt", "67%"}, {"tips.tipTxt", "Drag left and right to steer. Ram the other cars!"}};
    for (const auto& [path, text] : texts)
        if (engine::ui::Widget* field = battle->GetChildByPath(path)) field->SetText(text);
    if (engine::ui::Controller* tip = battle->GetController("haveTip")) tip->SetSelectedPage("true");
    if (auto* energy = battle->GetChild<engine::ui::ProgressBar>("energyProgress")) energy->SetValue(0.2);
    return root;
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

// Frames a race is drawn for before a new one starts, so every frame shows a race under way
// (some ten seconds of it), never its end.
constexpr int kRaceFrames = 600;

// `withSolids` false: the same frame with the world's solids left out (the sky, shadows, particles
// and HUD stay), the least a race frame costs whatever its models.
void DrawRaceFrames(benchmark::State& state, bool withSolids) {
    std::string problem;
    engine::DesktopWindow* window = Window(problem);
    if (!window) {
        state.SkipWithError(("needs a display: " + problem).c_str());
        return;
    }
    auto engine = RaceUnderWay();
    engine::ui::RootPanel* root = ShowBattleHud(problem);
    if (!root) {
        state.SkipWithError(problem.c_str());
        bench_support::ShutdownLevelEngine(engine);
        return;
    }
    std::size_t solids = 0, triangles = 0, draws = 0;
    int raced = 0;
    // Where a frame's time goes: reading the world and the HUD, handing them to GL, rasterising, showing.
    std::chrono::duration<double, std::milli> walking{0}, drawing{0}, rasterising{0}, showing{0};
    for (auto _ : state) {
        // The race goes on from frame to frame, so what moves is drawn moving; its step is not timed.
        state.PauseTiming();
        if (++raced > kRaceFrames) {
            bench_support::ShutdownLevelEngine(engine);
            engine = RaceUnderWay();
            root = ShowBattleHud(problem);
            raced = 1;
        }
        engine->RunFrames(1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine::SceneFrame frame = engine::SceneWalk::Collect();
        if (!withSolids) frame.solids.clear();
        const engine::ui::DrawList ui =
            root ? engine::ui::BuildDrawList(*root, kWidth, kHeight) : engine::ui::DrawList{};
        const auto walked = std::chrono::steady_clock::now();
        solids = frame.solids.size();
        window->Draw(frame, ui, engine::ui::GlyphPages());
        const auto drawn = std::chrono::steady_clock::now();
        triangles += window->SolidsSent().triangles;
        draws += static_cast<std::size_t>(window->SolidsSent().draws);
        glFinish();
        const auto rasterised = std::chrono::steady_clock::now();
        window->Present();
        glFinish();
        walking += walked - start;
        drawing += drawn - walked;
        rasterising += rasterised - drawn;
        showing += std::chrono::steady_clock::now() - rasterised;
    }
    state.counters["solids"] = static_cast<double>(solids);
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // Per frame, over the whole run: what the world sent GL.
    state.counters["triangles"] = static_cast<double>(triangles) / frames;
    state.counters["draws"] = static_cast<double>(draws) / frames;
    state.counters["walk_ms"] = walking.count() / frames;
    state.counters["draw_ms"] = drawing.count() / frames;
    state.counters["raster_ms"] = rasterising.count() / frames;
    state.counters["show_ms"] = showing.count() / frames;
    bench_support::ShutdownLevelEngine(engine);
}
void RaceFrame(benchmark::State& state) {
    DrawRaceFrames(state, true);
}
BENCHMARK(RaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void RaceFrameWithoutSolids(benchmark::State& state) {
    DrawRaceFrames(state, false);
}
BENCHMARK(RaceFrameWithoutSolids)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The interface's pass alone: the race HUD built into a draw list and drawn over an empty world,
// then shown.
void RaceHudUi(benchmark::State& state) {
    std::string problem;
    engine::DesktopWindow* window = Window(problem);
    if (!window) {
        state.SkipWithError(("needs a display: " + problem).c_str());
        return;
    }
    auto engine = bench_support::BootLevelEngine("render");
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::ui::RootPanel* root = ShowBattleHud(problem);
    if (!root) {
        state.SkipWithError(problem.c_str());
        bench_support::ShutdownLevelEngine(engine);
        return;
    }
    engine->RunFrames(2);
    const engine::SceneFrame world;
    std::size_t batches = 0, triangles = 0;
    // Where the pass's time goes: building the list, and drawing and showing it.
    std::chrono::duration<double, std::milli> building{0}, drawing{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const engine::ui::DrawList list = engine::ui::BuildDrawList(*root, kWidth, kHeight);
        const auto built = std::chrono::steady_clock::now();
        window->Draw(world, list, engine::ui::GlyphPages());
        window->Present();
        glFinish();
        building += built - start;
        drawing += std::chrono::steady_clock::now() - built;
        batches = list.batches.size();
        triangles = 0;
        for (const engine::ui::DrawBatch& b : list.batches) triangles += b.triangles.size() / 3;
    }
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["triangles"] = static_cast<double>(triangles);
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["build_ms"] = building.count() / frames;
    state.counters["draw_ms"] = drawing.count() / frames;
    bench_support::ShutdownLevelEngine(engine);
}
BENCHMARK(RaceHudUi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The bare library: clear the same window and show it. A window that draws in place shows by the
// swap alone; one that does not (in_place 0) also copies its off-screen frame here.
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
    state.counters["in_place"] = window->DrawsInPlace() ? 1 : 0;
}
BENCHMARK(BareClearAndSwap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The console table as usual, keeping each benchmark's real time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions each benchmark's median stands for it, not whichever run came last.
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (median || !fromMedian.count(name)) realTime[name] = run.GetAdjustedRealTime();
            if (median) fromMedian.insert(name);
        }
    }
    std::map<std::string, double> realTime;
    std::set<std::string> fromMedian;
};

// One benchmark's time over the bare frame's, as a line; false when either did not run.
bool PrintRatio(const RatioReporter& reporter, const char* name, const char* label) {
    const auto it = reporter.realTime.find(name), bare = reporter.realTime.find("BareClearAndSwap");
    if (it == reporter.realTime.end() || bare == reporter.realTime.end() || !(bare->second > 0)) return false;
    std::printf("%s / bare clear-and-show: %.2fx (%.2f ms / %.2f ms)\n", label, it->second / bare->second,
                it->second, bare->second);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatio(reporter, "RaceHudUi", "race HUD alone");
    PrintRatio(reporter, "RaceFrameWithoutSolids", "race frame without solids");
    if (!PrintRatio(reporter, "RaceFrame", "race frame"))
        std::printf("race frame / bare clear-and-show: not measured (both benchmarks must run)\n");
    return 0;
}
