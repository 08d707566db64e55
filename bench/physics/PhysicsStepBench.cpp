// Cost of one physics step in a busy race: 12 cars on wheel colliders, 100 props, 50 projectiles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

SceneObject* Car(const Vector3& position) {
    SceneObject* car = SceneObject::Create("Car");
    car->GetTransform()->SetPosition(position);
    car->SetLayer(10);
    auto* body = car->AddComponent<RigidBody>();
    body->SetMass(1000);
    body->SetConstraints(RigidBodyConstraints::FreezeRotationY);
    auto* shell = car->AddComponent<BoxCollider>();
    shell->SetSize({1.8f, 0.5f, 4});
    shell->SetCenter({0, 0.3f, 0});
    body->SetCenterOfMass({0, 0, 0});
    const Vector3 spots[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = SceneObject::Create("Wheel", car->GetTransform());
        w->GetTransform()->SetLocalPosition(spots[i]);
        w->SetLayer(11);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->SetRadius(0.35f);
        wheel->SetWheelDampingRate(i < 2 ? 0.0001f : 1.0f);
        WheelFrictionCurve sideways = wheel->GetSidewaysFriction();
        sideways.stiffness = 0;
        wheel->SetSidewaysFriction(sideways);
        if (i >= 2) wheel->SetMotorTorque(600);
    }
    return car;
}

struct RaceScene {
    RaceScene() {
        Log::SetConsoleLevel(static_cast<int>(LogLevel::Error) + 1);
        EngineSettings settings;
        settings.frameTime = 0.02f;
        engine = std::make_unique<Engine>(settings);
        SceneObject* road = SceneObject::Create("Road");
        road->GetTransform()->SetPosition({0, -0.5f, 500});
        road->AddComponent<BoxCollider>()->SetSize({12, 1, 2000});
        for (const float x : {-6.5f, 6.5f}) {
            SceneObject* rail = SceneObject::Create("Boundary");
            rail->GetTransform()->SetPosition({x, 1, 500});
            rail->AddComponent<BoxCollider>()->SetSize({1, 2, 2000});
        }
        for (int i = 0; i < 12; ++i)
            cars.push_back(
                Car({-3.0f + 2.0f * static_cast<float>(i % 4), 0.6f, 8.0f * static_cast<float>(i / 4)}));
        for (int i = 0; i < 100; ++i) {
            SceneObject* prop = SceneObject::Create("Prop");
            prop->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
            prop->AddComponent<RigidBody>()->SetMass(4);
            props.push_back(prop->GetComponent<RigidBody>());
            Place(i);
        }
        for (int i = 0; i < 50; ++i) {
            SceneObject* shot = SceneObject::Create("Projectile");
            shot->AddComponent<SphereCollider>()->SetRadius(0.15f);
            auto* rb = shot->AddComponent<RigidBody>();
            rb->SetUseGravity(false);
            rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            shots.push_back(rb);
            Launch(i);
        }
        world = &PhysicsWorld::Current();
        for (int i = 0; i < 50; ++i) world->FixedStep(0.02f);  // settle on the suspension
    }
    // Props stand in rows ahead of the start; each is put back every 100 steps.
    void Place(int i) {
        RigidBody* rb = props[static_cast<std::size_t>(i)];
        rb->SetPosition(
            {-4.5f + static_cast<float>(i % 10), 0.4f, 40.0f + 6.0f * static_cast<float>(i / 10)});
        rb->SetRotation(Quat::identity);
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
    // Projectiles fly from the cars toward the props and are launched again after a second.
    void Launch(int i) {
        RigidBody* rb = shots[static_cast<std::size_t>(i)];
        rb->SetPosition({-4.0f + 0.16f * static_cast<float>(i), 1.2f, 2.0f + static_cast<float>(i % 5)});
        rb->SetVelocity({0, 0, 60});
    }
    void Step() {
        // Cars hold about 20 m/s and loop back along the road, through the props again.
        for (SceneObject* car : cars) {
            auto* rb = car->GetComponent<RigidBody>();
            const float torque = rb->GetVelocity().z < 20 ? 600.0f : 0.0f;
            for (auto* w : car->GetComponentsInChildren<WheelCollider>())
                if (w->GetWheelDampingRate() > 0.5f) w->SetMotorTorque(torque);
            const Vector3 p = car->GetTransform()->GetPosition();
            if (p.z > 200) rb->SetPosition({p.x, p.y, p.z - 200});
        }
        world->FixedStep(0.02f);
        Launch(step % 50);
        Place(step % 100);
        ++step;
    }

    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
    std::vector<SceneObject*> cars;
    std::vector<RigidBody*> props;
    std::vector<RigidBody*> shots;
    int step = 0;
};

void BM_RaceStep(benchmark::State& state) {
    RaceScene scene;
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = scene.world->BodyCount();
    state.counters["colliders"] = scene.world->ColliderCount();
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

}  // namespace
