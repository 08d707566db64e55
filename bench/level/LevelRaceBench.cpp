// A whole default level with twelve cars, simulated headless as fast as it runs, as simulated seconds
// per wall second; against the bare engine stepping twelve bodies over the same laid road for the
// same simulated time, without our components. Prints the game's rate as a ratio to the bare one,
// and the level's peak resident memory.
#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/CounterReporter.h"
#include "bench/support/LevelBench.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Templates.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/LevelSet.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"

namespace {

constexpr int kCars = 12;
constexpr int kLevel = 1001;
constexpr float kFrame = 1.0f / 60;
constexpr int kMaxFrames = 60 * 120;

// The game: the level loaded through its runtime, the host and eleven computer cars raced to the end.
void WholeLevel(benchmark::State& state) {
    double simulated = 0;
    long long raceAllocations = 0, raceFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = bench_support::BootLevelEngine("level");
        ResHelper::Instantiate("Entities/Other/FollowCamera");
        LevelRuntime* level = engine::Templates::Copy("LevelRoot")->GetComponent<LevelRuntime>();
        const LevelItem* row = ConfigsManager::Instance().LevelSet.GetItem(kLevel);
        level->Load(row, GameLevelType::Normal);
        for (int i = static_cast<int>(level->cars.size()); i < kCars; ++i)
            level->CreateAICar(
                row->aiCars()[static_cast<std::size_t>(i) % row->aiCars().size()],
                {static_cast<float>(i % 3 - 1) * 3.5f, 0, 20.0f + 6.0f * static_cast<float>(i)}, true);
        if (level->host) level->host->AddMaxHP(1000000);  // the race is timed to its end
        level->Play();
        if (FollowCamera* camera = FollowCamera::Singleton()) camera->StartRun();
        state.ResumeTiming();
        const long long allocationsBefore = bench_support::AllocationCount();
        int frames = 0;
        while (!level->isEnd && frames < kMaxFrames) {
            engine->RunFrames(1);
            ++frames;
        }
        raceAllocations += bench_support::AllocationCount() - allocationsBefore;
        raceFrames += frames;
        simulated += frames * kFrame;
        state.PauseTiming();
        bench_support::ShutdownLevelEngine(engine);
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        raceFrames ? static_cast<double>(raceAllocations) / static_cast<double>(raceFrames) : 0.0;
    // Runs first in the program, so the high-water mark is the level's own.
    state.counters["peak_rss_MB"] = bench_support::PeakResidentMegabytes();
}
BENCHMARK(WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare engine: twelve boxes with bodies sliding over the same laid road, no game components.
void BareBodies(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = bench_support::BootLevelEngine("level");
        engine::SceneObject* road = engine::SceneObject::Create("Road");
        auto* box = road->AddComponent<engine::BoxCollider>();
        box->SetSize({12, 1, 700});
        box->SetCenter({0, -0.5f, 300});
        for (int i = 0; i < kCars; ++i) {
            engine::SceneObject* car = engine::SceneObject::Create("car");
            car->GetTransform()->SetPosition(
                {static_cast<float>(i % 3 - 1) * 3.5f, 0.6f, 6.0f * static_cast<float>(i)});
            car->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 4});
            auto* body = car->AddComponent<engine::RigidBody>();
            body->SetMass(1000);
            body->SetVelocity({0, 0, 20});
        }
        state.ResumeTiming();
        const int frames = static_cast<int>(state.range(0));
        engine->RunFrames(frames);
        simulated += frames * kFrame;
        state.PauseTiming();
        bench_support::ShutdownLevelEngine(engine);
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BareBodies)->Arg(60 * 26)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_support::CounterReporter reporter("sim_s_per_wall_s");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double game = reporter.Value("WholeLevel"), bare = reporter.Value("BareBodies");
    if (game > 0 && bare > 0)
        std::printf("whole level: game %.1f, bare %.1f simulated s per wall s, game / bare %.3f\n", game,
                    bare, game / bare);
    benchmark::Shutdown();
    return 0;
}
