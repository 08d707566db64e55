// One fixed step of twelve driving cars' own logic (the physics step excluded): the cars'
// step and frame work over a real road, against the bare same work done straight on the engine's
// queries and math, without our components.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetTable.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderComponents.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "gameplay/actors/ActorComponents.h"
#include "gameplay/cars/CarAI.h"
#include "gameplay/cars/CarComponents.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/GameUtils.h"
#include "gameplay/level/LevelRuntime.h"

namespace {

constexpr int kCars = 12;

// Twelve cars driving on a road: one host and eleven computer cars, a few seconds into the run.
struct Race {
    std::unique_ptr<engine::Engine> engine;
    // Plain pointers to components in the engine's scene, good only while `engine` lives.
    std::vector<CarBase*> cars;

    // Order matters here: paths are set before the engine exists, component types are registered
    // before templates are instantiated, and the asset and design tables are loaded before the
    // loop below takes rows and template paths from them.
    Race() {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        engine::Application::SetAssetPath(bench_support::AssetDir());
        engine::Application::SetSaveFolder(bench_support::BenchDir("GAME_BENCH_DIR", "cars").string());
        engine = std::make_unique<engine::Engine>();
        engine::RegisterPhysicsComponents();
        engine::RegisterAnimComponents();
        engine::RegisterRenderComponents();
        RegisterActorComponents();
        RegisterCarComponents();
        GameUtils::RegisterLayers();
        ResHelper::SetAllAssets(engine::AssetTable::Load("AllAssets.json"));
        ConfigsManager::Instance().loadAllFromFile(std::filesystem::path(bench_support::AssetDir()) /
                                                   "design.bytes");
        engine::SceneObject* road = engine::SceneObject::Create("Road");
        road->SetLayer(GameUtils::LayerRoad);
        auto* box = road->AddComponent<engine::BoxCollider>();
        box->SetSize({12, 1, 4000});
        // Half the height of 1 below zero puts the road's surface at y = 0, where the cars are
        // placed. Along z it runs from 1950 - 2000 = -50 to 3950, so it starts behind the first
        // row and goes past the level length of 3500.
        box->SetCenter({0, -0.5f, 1950});
        LevelRuntime* runtime = engine::SceneObject::Create("level_bench")->AddComponent<LevelRuntime>();
        runtime->totalLength = 3500;
        const ConfigsManager& t = ConfigsManager::Instance();
        for (int i = 0; i < kCars; ++i) {
            const bool host = i == 0;
            // Computer cars take the AI rows by their index and wrap round when the list is
            // shorter than twelve. The list must hold at least one row, even for the host, because
            // the modulo is worked out before the host is told apart.
            const CarAIItem* ai = t.CarAISet.getList()[static_cast<std::size_t>(i) % t.CarAISet.Count()];
            const CarItem* row = t.CarSet.GetItem(host ? 1001 : ai->carId());
            engine::SceneObject* copy = ResHelper::Instantiate(row->templatePath(), runtime->GetTransform());
            // Both branches are cast to the base, since pointers to two sibling classes have no
            // common type for the conditional.
            CarBase* car = host ? static_cast<CarBase*>(copy->AddComponent<CarPlayer>())
                                : static_cast<CarBase*>(copy->AddComponent<CarAI>());
            // The table row, the host flag and the AI row are all in place before Init is called.
            car->cfg(row);
            car->isHost = host;
            if (!host) static_cast<CarAI*>(car)->aiCfg = ai;
            // A grid of three lanes, 3.5 apart, with rows 8 apart: car 7 has 7 % 3 = 1 and 7 / 3 =
            // 2, so it stands at x = 0, z = 16.
            car->GetTransform()->SetPosition(
                {static_cast<float>(i % 3) * 3.5f - 3.5f, 0, static_cast<float>(i / 3) * 8});
            car->SetAttribute(1);
            car->SetGaiLiangAttribute(1);
            car->Init();
            runtime->AddCar(car);
            if (host) runtime->host = static_cast<CarPlayer*>(car);
            cars.push_back(car);
        }
        // A separate loop, so that no car starts before all twelve are in the runtime and the host
        // is set.
        for (CarBase* car : cars) car->Play();
        engine->RunFor(3);
    }
    // The global asset table is let go while the engine still exists, then the engine goes; the
    // pointers in `cars` must not be used after that.
    ~Race() {
        ResHelper::SetAllAssets(nullptr);
        engine.reset();
    }
};

// Built on the first call and shared by both benchmarks, so the race isn't reset between them: the
// second one starts from whatever state the first left.
Race& TheRace() {
    static Race race;
    return race;
}

// Calls the cars' step and frame work directly and never ticks the engine, which is what keeps the
// physics step out of the time.
void CarsOwnStep(benchmark::State& state) {
    Race& race = TheRace();
    for (auto _ : state)
        for (CarBase* car : race.cars) {
            car->FixedStep();
            car->Update();
        }
    // One item is one car's step. BareSameWork counts the same way, so the two rates can be set
    // side by side.
    state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(CarsOwnStep);

// The bare work of one car: the height ray, the box casts of its kind (two lateral limits for the
// host, seven radar casts for a computer car), and the lateral move, attitude and limit arithmetic
// on plain values.
void BareSameWork(benchmark::State& state) {
    Race& race = TheRace();
    // The values are copied out of the cars once, before timing. In the loop `pos` is never
    // written, so a car casts from the same spot on every pass, while its velocity, rotations and
    // ramp carry over.
    struct Plain {
        engine::Vector3 pos, vel;
        engine::Quaternion rot, body;
        float targetX = 0, ramp = 0;
        bool host = false;
    };
    std::vector<Plain> plain;
    for (CarBase* car : race.cars)
        plain.push_back({car->GetTransform()->GetPosition(), car->rigbody->GetVelocity(),
                         car->GetTransform()->GetRotation(), car->carTruck->GetLocalRotation(),
                         car->targetX(), 0, car->isHost});
    const int road = engine::LayerMask::MaskOf({"Road", "Acceleration"});
    const int cars = engine::LayerMask::MaskOf({"CarBody"});
    const float dt = 0.02f;
    for (auto _ : state)
        for (Plain& p : plain) {
            const engine::Vector3 e = engine::Quat::EulerAngles(p.rot);
            // Pitch and roll are held within 70 degrees, and the heading is rebuilt as zero on
            // each pass.
            p.rot = engine::Quat::Euler(std::clamp(e.x, -70.0f, 70.0f), 0, std::clamp(e.z, -70.0f, 70.0f));
            p.vel.y = std::clamp(p.vel.y, -30.0f, 30.0f);
            engine::RayHit hit;
            const int casts = p.host ? 2 : 7;
            // Even casts go left and odd ones right, so the host gets one to each side and a
            // computer car four left and three right. Only the first looks for car bodies; the
            // others test the road layers.
            for (int c = 0; c < casts; ++c)
                engine::Physics::BoxCast(p.pos, {1, 2, 2}, c % 2 ? engine::Vec3::right : engine::Vec3::left,
                                         hit, engine::Quat::identity, 15, c == 0 ? cars : road);
            // Closes 2% of the gap to 16 on each pass: from 0 it goes to 0.32, then 0.6336.
            p.ramp += (16 - p.ramp) * dt;
            // Side speed is forward speed times a factor that saturates about 1.67 units from the
            // target. At a forward speed of 20, being 1 unit off gives 12, and 2 units or more
            // give the full 20.
            const float lateral =
                std::max(p.vel.z, p.ramp) * std::clamp((p.targetX - p.pos.x) * 0.6f, -1.0f, 1.0f);
            p.vel.x = lateral;
            // dt * 25 is 0.5, so the body turns half of the remaining way on each pass.
            p.body = engine::Quat::Slerp(p.body, engine::Quat::Euler(0, lateral, lateral * -0.96f), dt * 25);
            benchmark::DoNotOptimize(engine::Physics::Raycast(p.pos + engine::Vector3(0, 20, 0),
                                                              engine::Vec3::down, hit, 100, road));
            benchmark::DoNotOptimize(p);
        }
    state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BareSameWork);

}  // namespace
