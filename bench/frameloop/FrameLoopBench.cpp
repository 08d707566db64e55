// Cost of one engine frame with many behaviours and the game's full load of live tweens.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/RoutineSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// A behaviour with a small, real per-frame job.
class Spinner final : public Behaviour {
public:
    float angle = 0;

protected:
    void Update() override { angle += 0.5f; }
};

// Waits first and counts after, so the first resume on a later frame adds the first one. The loop
// has no exit, so `counter` must stay valid for as long as the engine may resume the routine.
Routine Ticking(int* counter) {
    for (;;) {
        co_await Wait::NextFrame();
        ++*counter;
    }
}

// The mix the game keeps alive: value tweens in ping-pong, repeating timers, moves and rotations.
void StartTweens(const std::vector<SceneObject*>& objects, int count, int* calls) {
    // Matches the largest tween count among the registered runs and is set before the first tween
    // starts.
    Tweens::SetCapacity(2000);
    for (int i = 0; i < count; ++i) {
        // Deals the tweens round the objects: with 1000 objects, tweens 0 and 1000 both land on
        // object 0. The list must not be empty when `count` is above zero, or the modulo divides
        // by zero.
        SceneObject* o = objects[static_cast<std::size_t>(i) % objects.size()];
        switch (i % 4) {
            case 0:
                Tweens::Float(o, 0, 1, 3).Repeat(-1, RepeatStyle::Back).OnUpdate([calls] { ++*calls; });
                break;
            case 1:
                Tweens::DelayedCall(o, 0.5f, [calls] { ++*calls; }).Repeat(-1);
                break;
            case 2:
                Tweens::Move(o->GetTransform(), {5, 0, 5}, 2).Repeat(-1, RepeatStyle::Back);
                break;
            default:
                Tweens::Rotate(o->GetTransform(), Vector3{0, 180, 0}, 2).Repeat(-1, RepeatStyle::Back);
                break;
        }
    }
}

void BM_Frame(benchmark::State& state) {
    Log::SetConsoleLevel(static_cast<int>(LogLevel::Error) + 1);
    const int behaviours = static_cast<int>(state.range(0));
    const int tweens = static_cast<int>(state.range(1));
    const int routines = static_cast<int>(state.range(2));
    auto engine = std::make_unique<Engine>();
    std::vector<SceneObject*> objects;
    objects.reserve(static_cast<std::size_t>(behaviours));
    for (int i = 0; i < behaviours; ++i) {
        SceneObject* o = SceneObject::Create("obj");
        o->AddComponent<Spinner>();
        objects.push_back(o);
    }
    int calls = 0;
    StartTweens(objects, tweens, &calls);
    for (int i = 0; i < routines; ++i)
        RoutineSystem::Get().Start(
            objects[static_cast<std::size_t>(i) % objects.size()]->GetComponent<Spinner>(), Ticking(&calls));
    engine->RunFrames(3);  // starts run, storage settles

    // Each pass is one frame of the same simulated length, however long it takes on the wall
    // clock.
    for (auto _ : state) engine->Tick(1.0f / 60.0f);

    state.counters["live_tweens"] = Tweens::ActiveCount();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(calls);
    // Locals die in reverse order, so left alone the engine would go after `calls`, whose address
    // the tweens and routines hold. Resetting it here ends it while the counter still exists.
    engine.reset();
}

}  // namespace

// The columns are read by position as range(0) to range(2). Rows differ in one column where they
// can: 10000/2000/0 against 10000/0/0 shows the cost of the tweens, and the last row adds the
// routines. Keep behaviours above zero, since tweens and routines pick their object by modulo.
BENCHMARK(BM_Frame)
    ->ArgNames({"behaviours", "tweens", "routines"})
    ->Args({1000, 0, 0})
    ->Args({1000, 2000, 0})
    ->Args({10000, 0, 0})
    ->Args({10000, 2000, 0})
    ->Args({10000, 2000, 1000})
    ->Unit(benchmark::kMicrosecond);
