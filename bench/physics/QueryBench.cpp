// Cost of the computer drivers' queries in a race (each car's forward box cast and its four wheel
// rays), ours against the same casts on the same scene built straight on the simulation library;
// one batch of each in turn, so a change in the machine's load falls on both alike. Prints ours / bare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/physics/RaceLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using namespace engine;
using namespace race_layout;

// Half sizes: the probe is 2 wide, 4 high and 4.4 long.
constexpr Vec kProbeHalf{1, 2, 2.2f};
constexpr float kProbeLift = 0.75f;
constexpr float kRadar = 40;
constexpr float kWheelRay = 0.6f;

btVector3 B(const Vec& v) {
    return {v.x, v.y, v.z};
}
Vector3 V(const Vec& v) {
    return {v.x, v.y, v.z};
}

// A nudge along the road that differs from batch to batch, so that no batch is answered from the
// last one's kept answers.
float Nudge(int batch) {
    // Runs from 0 to 0.096 in steps of 0.001 and starts over at batch 97, so neighbouring batches
    // always differ while the casts stay close to the same place. Both scenes get the same batch
    // number and so the same nudge.
    return 0.001f * static_cast<float>(batch % 97);
}

// The race held still and queried through the engine. Props have no rigid body here and cars are
// kinematic, so Batch can work out its start points from CarStart instead of asking the cars where
// they are.
class OurScene {
public:
    OurScene() {
        Log::SetConsoleLevel(static_cast<int>(LogLevel::Error) + 1);
        EngineSettings settings;
        settings.frameTime = kStep;
        engine = std::make_unique<Engine>(settings);
        Static("Road", kRoadCenter, kRoadSize);
        for (const float x : {-kRailX, kRailX})
            Static("Boundary", {x, kRailCenter.y, kRailCenter.z}, kRailSize);
        for (int i = 0; i < kProps; ++i) Static("Prop", PropSpot(i), {kPropSize, kPropSize, kPropSize});
        for (int i = 0; i < kCars; ++i) {
            SceneObject* car = SceneObject::Create("Car");
            car->GetTransform()->SetPosition(V(CarStart(i)));
            auto* shell = car->AddComponent<BoxCollider>();
            shell->SetSize(V(kShellSize));
            shell->SetCenter(V(kShellCenter));
            cars.push_back(car->AddComponent<RigidBody>());
            // Keeps gravity and contacts from moving the car off its start, where Batch aims its
            // casts.
            cars.back()->SetKinematic(true);
        }
        world = &PhysicsWorld::Current();
        // One step once everything is in place, so whatever the world does with new objects in a
        // step is done before the timed batches.
        world->FixedStep(kStep);
    }

    // Returns the hits found, so that the work cannot be left out.
    int Batch(int batch) {
        // Twelve cars with one box cast and four rays each make 60 casts, so the count lies
        // between 0 and 60. Only whether a cast hit is counted; the details in hit are overwritten
        // by the next one.
        int hits = 0;
        RayHit hit;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Vec at = CarStart(static_cast<int>(i));
            // The nudge moves the probe along the road, but for the wheel rays below it shifts the
            // height of the start.
            const Vector3 probe{at.x, at.y + kProbeLift, at.z + Nudge(batch)};
            hits += Physics::BoxCast(probe, V(kProbeHalf), {0, 0, 1}, Quat::identity, kRadar,
                                     Physics::AllLayers, cars[i], hit);
            for (const Vec& spot : kWheelSpots)
                hits += Physics::Raycast({at.x + spot.x, at.y + spot.y + Nudge(batch), at.z + spot.z},
                                         {0, -1, 0}, hit, kWheelRay);
        }
        return hits;
    }

private:
    void Static(const char* name, const Vec& at, const Vec& size) {
        SceneObject* g = SceneObject::Create(name);
        g->GetTransform()->SetPosition(V(at));
        g->AddComponent<BoxCollider>()->SetSize(V(size));
    }

    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
    std::vector<RigidBody*> cars;
};

// Leaves out the object a query starts from.
struct SweepSkipping final : btCollisionWorld::ClosestConvexResultCallback {
    SweepSkipping(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self(self) {}
    // Compares the proxy's object with the car first, then leaves the usual group and mask test to
    // the base class. Without the first test a sweep could report the shell it starts in.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
};

// The same boxes as plain collision objects, with no bodies and no stepping. The world keeps raw
// pointers, while the shapes and objects vectors own what they point to. The configuration,
// dispatcher and broadphase are declared ahead of the world because members are built in that
// order and its constructor takes their addresses.
class BareScene {
public:
    BareScene() : world(&dispatcher, &broadphase, &config) {
        Add(kRoadCenter, kRoadSize);
        for (const float x : {-kRailX, kRailX}) Add({x, kRailCenter.y, kRailCenter.z}, kRailSize);
        for (int i = 0; i < kProps; ++i) Add(PropSpot(i), {kPropSize, kPropSize, kPropSize});
        for (int i = 0; i < kCars; ++i) {
            const Vec at = CarStart(i);
            // A Bullet box is centred on its object, so the shell's offset is added to the
            // position: y is 0.6 + 0.3 = 0.9. Our scene gets the same place from SetCenter.
            cars.push_back(
                Add({at.x + kShellCenter.x, at.y + kShellCenter.y, at.z + kShellCenter.z}, kShellSize));
        }
        // No step runs in this world to refresh the bounding boxes, and nothing moves later, so
        // once is enough.
        world.updateAabbs();
    }

    int Batch(int batch) {
        int hits = 0;
        // Takes half sizes as they are; one shape serves all the sweeps of the batch.
        btBoxShape probe(B(kProbeHalf));
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Vec at = CarStart(static_cast<int>(i));
            btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
            from.setOrigin({at.x, at.y + kProbeLift, at.z + Nudge(batch)});
            to.setOrigin(from.getOrigin() + btVector3(0, 0, kRadar));
            // A new callback for each cast, since it holds the closest hit so far and a used one
            // would cut the next sweep short. The rays below follow the same rule.
            SweepSkipping sweep(from.getOrigin(), to.getOrigin(), cars[i]);
            world.convexSweepTest(&probe, from, to, sweep);
            hits += sweep.hasHit();
            for (const Vec& spot : kWheelSpots) {
                const btVector3 start(at.x + spot.x, at.y + spot.y + Nudge(batch), at.z + spot.z);
                btCollisionWorld::ClosestRayResultCallback ray(start, start - btVector3(0, kWheelRay, 0));
                world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
                hits += ray.hasHit();
            }
        }
        return hits;
    }

private:
    btCollisionObject* Add(const Vec& at, const Vec& size) {
        // The layout gives full sizes and btBoxShape wants halves: the road's 12 x 1 x 2000
        // becomes 6 x 0.5 x 1000.
        shapes.push_back(std::make_unique<btBoxShape>(B(size) * 0.5f));
        objects.push_back(std::make_unique<btCollisionObject>());
        // The object lives on the heap, so this pointer stays good when the vector grows; the
        // world and cars both keep it.
        btCollisionObject* o = objects.back().get();
        o->setCollisionShape(shapes.back().get());
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(B(at));
        o->setWorldTransform(pose);
        // Shape and pose must be set by now, because adding the object works out its bounding box
        // from them.
        world.addCollisionObject(o);
        return o;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> cars;
};

// Carries the ratio from the benchmark to main. Each call overwrites it, so the last one is
// printed; 0 means that the benchmark gave no result.
double oursOverBare = 0;

void BM_QueriesOursOverBare(benchmark::State& state) {
    OurScene ours;
    BareScene bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    int batch = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Keeps the hit count in use, so the compiler cannot drop the casts.
        benchmark::DoNotOptimize(ours.Batch(batch));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(bare.Batch(batch));
        oursTime += t1 - t0;
        bareTime += Clock::now() - t1;
        // Picks the next nudge and also counts the batches, the divisor for the times below.
        ++batch;
    }
    oursOverBare = static_cast<double>(oursTime.count()) / static_cast<double>(bareTime.count());
    state.counters["ours/bare"] = oursOverBare;
    // Microseconds for a whole batch of 60 casts, not for one cast. It is already an average, so
    // the counter has no rate or averaging flag.
    state.counters["ours_us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(oursTime).count() / static_cast<double>(batch));
    state.counters["bare_us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(bareTime).count() / static_cast<double>(batch));
}
BENCHMARK(BM_QueriesOursOverBare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (oursOverBare > 0)
        std::printf(
            "race queries (a forward box cast and four wheel rays a car), one batch of each in turn: "
            "ours / bare %.3f\n",
            oursOverBare);
    benchmark::Shutdown();
    return 0;
}
