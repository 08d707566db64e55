// Cost of one physics step in a busy race (12 cars on wheel colliders, 100 props, 50 projectiles),
// ours against the same scene built straight on the simulation library; prints ours / bare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/physics/BareRaceScene.h"
#include "bench/physics/RaceLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace {

using namespace engine;
using namespace race_layout;

Vector3 V(const Vec& v) {
    return {v.x, v.y, v.z};
}

// Builds the race through the engine and advances it one step at a time. The constructor makes the
// engine before any scene object, then adds road, rails, cars, props and shots, and lets the world
// settle. After that Step drives the cars and renews one shot and one prop a step, which keeps the
// load from dying down however long the benchmark runs.
class RaceScene {
public:
    RaceScene() {
        Log::SetConsoleLevel(static_cast<int>(LogLevel::Error) + 1);
        EngineSettings settings;
        settings.frameTime = kStep;
        engine = std::make_unique<Engine>(settings);
        SceneObject* road = SceneObject::Create("Road");
        road->GetTransform()->SetPosition(V(kRoadCenter));
        road->AddComponent<BoxCollider>()->SetSize(V(kRoadSize));
        // A rail is 1 wide and centred 6.5 from the middle, so its inner face is at 6.0, exactly
        // the edge of the 12 wide road. The road's top is at y = 0 and the rails stand on it from
        // 0 to 2.
        for (const float x : {-kRailX, kRailX}) {
            SceneObject* rail = SceneObject::Create("Boundary");
            rail->GetTransform()->SetPosition({x, kRailCenter.y, kRailCenter.z});
            rail->AddComponent<BoxCollider>()->SetSize(V(kRailSize));
        }
        // Three rows of four: x is -3, -1, 1 and 3, and z is 0, 8 and 16. Shells 1.8 wide leave
        // 0.2 between neighbours.
        for (int i = 0; i < kCars; ++i) AddCar(V(CarStart(i)));
        for (int i = 0; i < kProps; ++i) {
            SceneObject* prop = SceneObject::Create("Prop");
            prop->AddComponent<BoxCollider>()->SetSize({kPropSize, kPropSize, kPropSize});
            props.push_back(prop->AddComponent<RigidBody>());
            props.back()->SetMass(kPropMass);
            // Place looks the body up in props by index, so it must come after the push_back. The
            // same holds for Launch and shots below.
            Place(i);
        }
        for (int i = 0; i < kShots; ++i) {
            SceneObject* shot = SceneObject::Create("Projectile");
            shot->AddComponent<SphereCollider>()->SetRadius(kShotRadius);
            auto* rb = shot->AddComponent<RigidBody>();
            rb->SetMass(kShotMass);
            rb->SetUseGravity(false);
            // A shot covers 60 * 0.02 = 1.2 in a step, more than a prop's side of 0.8, so looking
            // only at where it stands after each step could miss what it passed through.
            rb->SetSweepMode(SweepMode::Static);
            shots.push_back(rb);
            Launch(i);
        }
        world = &PhysicsWorld::Current();
        // Fifty steps of 0.02 are one second. The world is stepped directly, not through Step, so
        // no shot or prop is renewed and no torque is changed here, but the rear wheels already
        // pull with the torque AddCar gave them.
        for (int i = 0; i < kSettleSteps; ++i) world->FixedStep(kStep);  // settle on the suspension
    }

    void Step() {
        // Cars hold about the cruising speed and loop back along the road, through the props again.
        for (const Car& car : cars) {
            // The drive is either full or off: at or above the cruising speed a car gets no torque
            // and is not braked by this code.
            const float torque = car.body->GetVelocity().z < kCruise ? kMotorTorque : 0.0f;
            for (WheelCollider* w : car.driven) w->SetMotorTorque(torque);
            const Vector3 p = car.body->GetPosition();
            // Subtracting the loop length instead of setting z to 0 keeps the overshoot, so 200.3
            // becomes 0.3. Only the position is written here. The props begin at z = 40, so the
            // next lap meets them again.
            if (p.z > kLoopLength) car.body->SetPosition({p.x, p.y, p.z - kLoopLength});
        }
        world->FixedStep(kStep);
        // Renewing comes after the world's step, so a renewed shot still stands at its start when
        // Step returns; ShortShotShare relies on that. Each shot gets its turn every 50 steps and
        // each prop every 100.
        Launch(step % kShots);
        Place(step % kProps);
        ++step;
    }

    // Goes on stepping the scene as it stands and returns the share of shot moves, one per shot
    // and step, that fell below 99% of a free move: 0.99 * 1.2 = 1.188. A shot that has been
    // stopped counts again on each step until its relaunch. Only the length is compared, so a
    // change of direction at full speed does not count. With no steps the result is 0.
    double ShortShotShare(int steps) {
        int cut = 0, flights = 0;
        std::vector<Vector3> before(shots.size());
        for (int s = 0; s < steps; ++s) {
            for (std::size_t i = 0; i < shots.size(); ++i) before[i] = shots[i]->GetPosition();
            // Read before Step, which advances the counter.
            const auto relaunched = static_cast<std::size_t>(step % kShots);
            Step();
            for (std::size_t i = 0; i < shots.size(); ++i) {
                // This shot was set back to its start, so the distance between its two positions
                // says nothing about its flight. That leaves 49 moves to count a step.
                if (i == relaunched) continue;
                ++flights;
                if (glm::length(shots[i]->GetPosition() - before[i]) < 0.99f * kShotSpeed * kStep) ++cut;
            }
        }
        return flights ? static_cast<double>(cut) / flights : 0.0;
    }

    PhysicsWorld* world = nullptr;

private:
    // Plain pointers to components made in AddCar; Step needs only the body and the driven wheels.
    struct Car {
        RigidBody* body;
        std::vector<WheelCollider*> driven;
    };

    void AddCar(const Vector3& position) {
        SceneObject* root = SceneObject::Create("Car");
        root->GetTransform()->SetPosition(position);
        root->SetLayer(10);
        Car car{root->AddComponent<RigidBody>(), {}};
        car.body->SetMass(kCarMass);
        // With the turn about y locked a car keeps its heading along z, the only axis Step looks
        // at for speed and looping.
        car.body->SetConstraints(AxisLocks::LockTurnY);
        auto* shell = root->AddComponent<BoxCollider>();
        shell->SetSize(V(kShellSize));
        shell->SetCenter(V(kShellCenter));
        // Puts the centre of mass at the car's origin, 0.3 below the centre of the shell.
        car.body->SetCenterOfMass({0, 0, 0});
        for (int i = 0; i < 4; ++i) {
            SceneObject* w = SceneObject::Create("Wheel", root->GetTransform());
            w->GetTransform()->SetLocalPosition(V(kWheelSpots[i]));
            w->SetLayer(11);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(kWheelRadius);
            wheel->SetTravel(kTravel);
            wheel->SetSuspension({kSpring, kDamper, kTargetPosition});
            wheel->SetSpinDamping(i < 2 ? 0.0001f : 1.0f);
            GripCurve sideways = wheel->GetSideGrip();
            // The curve is read, changed and written back, so its other values stay as the wheel
            // had them.
            sideways.stiffness = 0;
            wheel->SetSideGrip(sideways);
            // Spots 2 and 3 lie at z = -1.4, behind the car's origin: these are the driven rear
            // wheels.
            if (i >= 2) {
                wheel->SetMotorTorque(kMotorTorque);
                car.driven.push_back(wheel);
            }
        }
        cars.push_back(std::move(car));
    }
    void Place(int i) {
        RigidBody* rb = props[static_cast<std::size_t>(i)];
        rb->SetPosition(V(PropSpot(i)));
        rb->SetRotation(Quat::identity);
        // Clears the motion left from earlier hits, so the prop starts at rest. Its centre at y =
        // 0.4 is half its size, which sets it right on the road.
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
    void Launch(int i) {
        RigidBody* rb = shots[static_cast<std::size_t>(i)];
        rb->SetPosition(V(ShotStart(i)));
        rb->SetVelocity({0, 0, kShotSpeed});
    }

    std::unique_ptr<Engine> engine;
    std::vector<Car> cars;
    std::vector<RigidBody*> props;
    std::vector<RigidBody*> shots;
    // Carries on from the timed loop into ShortShotShare, so the turns of shots and props are not
    // broken between them.
    int step = 0;
};

// Steps measured after the timed loop for the share of projectile flights cut short.
constexpr int kShotSampleSteps = 500;

void BM_RaceStep(benchmark::State& state) {
    RaceScene scene;
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = scene.world->BodyCount();
    state.counters["colliders"] = scene.world->ColliderCount();
    // Runs after the timed loop, so these extra steps do not enter the measured time.
    state.counters["short_shots"] = scene.ShortShotShare(kShotSampleSteps);
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

void BM_RaceStepBare(benchmark::State& state) {
    BareRaceScene scene;
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = scene.BodyCount();
    state.counters["short_shots"] = scene.ShortShotShare(kShotSampleSteps);
}
BENCHMARK(BM_RaceStepBare)->Unit(benchmark::kMicrosecond);

// Both scenes side by side, one step of each in turn, so a change in the machine's load falls on
// both alike: the counter is ours / bare over all the steps.
void BM_RaceStepOursOverBare(benchmark::State& state) {
    RaceScene ours;
    BareRaceScene bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Step();
        // One reading ends our step and starts the bare one, so no time falls between the two.
        const auto t1 = Clock::now();
        bare.Step();
        oursTime += t1 - t0;
        bareTime += Clock::now() - t1;
    }
    // A ratio of sums, so long steps weigh more: 2 and 4 against 1 and 4 give 6 / 5 = 1.2, where
    // the mean of the two ratios would be 1.5.
    state.counters["ours/bare"] =
        static_cast<double>(oursTime.count()) / static_cast<double>(bareTime.count());
}
BENCHMARK(BM_RaceStepOursOverBare)->Unit(benchmark::kMicrosecond);

// The console table, and the CPU time per step of each benchmark (the median when repeated).
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The function name carries no suffix for repetitions or other settings, so main can
            // look results up by the plain name.
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                singles[name] = run.GetAdjustedCPUTime();
            // Only the interleaved benchmark sets this counter; in a median run its value is the
            // median of the counter over the repetitions.
            if (auto it = run.counters.find("ours/bare"); it != run.counters.end()) {
                if (run.run_type == Run::RT_Iteration) side.push_back(it->second.value);
                if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                    sideMedian = it->second.value;
            }
        }
    }
    // Prefers the median, then the last single run, and returns 0 when the benchmark did not run,
    // for example when a filter left it out.
    double Time(const std::string& name) const {
        if (auto it = medians.find(name); it != medians.end()) return it->second;
        auto it = singles.find(name);
        return it == singles.end() ? 0.0 : it->second;
    }

    // The interleaved figure: its median when repeated.
    double SideBySide() const { return sideMedian > 0 ? sideMedian : side.empty() ? 0.0 : side.back(); }

private:
    std::map<std::string, double> medians, singles;
    std::vector<double> side;
    double sideMedian = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Time("BM_RaceStep"), bare = reporter.Time("BM_RaceStepBare");
    // Both times must be there, which also rules out dividing by zero. They are in microseconds
    // because both benchmarks are registered with that unit.
    if (ours > 0 && bare > 0)
        std::printf("race step: ours %.1f us, bare %.1f us, ours / bare %.3f\n", ours, bare, ours / bare);
    if (const double ratio = reporter.SideBySide(); ratio > 0)
        std::printf("race step, one step of each in turn: ours / bare %.3f\n", ratio);
    benchmark::Shutdown();
    return 0;
}
