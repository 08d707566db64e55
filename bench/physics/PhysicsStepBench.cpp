// Cost of one physics step in a busy race: 12 cars on wheel colliders, 100 props, 50 projectiles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace {

using namespace engine;

GameObject* Car(const Vector3& position) {
    GameObject* car = GameObject::Create("Car");
    car->GetTransform()->SetPosition(position);
    car->SetLayer(10);
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    body->SetConstraints(RigidbodyConstraints::FreezeRotationY);
    auto* shell = car->AddComponent<BoxCollider>();
    shell->SetSize({1.8f, 0.5f, 4});
    shell->SetCenter({0, 0.3f, 0});
    body->SetCenterOfMass({0, 0, 0});
    const Vector3 spots[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel", car->GetTransform());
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
        GameObject* road = GameObject::Create("Road");
        road->GetTransform()->SetPosition({0, -0.5f, 500});
        road->AddComponent<BoxCollider>()->SetSize({12, 1, 2000});
        for (const float x : {-6.5f, 6.5f}) {
            GameObject* rail = GameObject::Create("Boundary");
            rail->GetTransform()->SetPosition({x, 1, 500});
            rail->AddComponent<BoxCollider>()->SetSize({1, 2, 2000});
        }
        for (int i = 0; i < 12; ++i)
            cars.push_back(
                Car({-3.0f + 2.0f * static_cast<float>(i % 4), 0.6f, 8.0f * static_cast<float>(i / 4)}));
        for (int i = 0; i < 100; ++i) {
            GameObject* prop = GameObject::Create("Prop");
            prop->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
            prop->AddComponent<Rigidbody>()->SetMass(4);
            props.push_back(prop->GetComponent<Rigidbody>());
            Place(i);
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* shot = GameObject::Create("Projectile");
            shot->AddComponent<SphereCollider>()->SetRadius(0.15f);
            auto* rb = shot->AddComponent<Rigidbody>();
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
        Rigidbody* rb = props[static_cast<std::size_t>(i)];
        rb->SetPosition(
            {-4.5f + static_cast<float>(i % 10), 0.4f, 40.0f + 6.0f * static_cast<float>(i / 10)});
        rb->SetRotation(Quat::identity);
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
    // Projectiles fly from the cars toward the props and are launched again after a second.
    void Launch(int i) {
        Rigidbody* rb = shots[static_cast<std::size_t>(i)];
        rb->SetPosition({-4.0f + 0.16f * static_cast<float>(i), 1.2f, 2.0f + static_cast<float>(i % 5)});
        rb->SetVelocity({0, 0, 60});
    }
    void Step() {
        // Cars hold about 20 m/s and loop back along the road, through the props again.
        for (GameObject* car : cars) {
            auto* rb = car->GetComponent<Rigidbody>();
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
    std::vector<GameObject*> cars;
    std::vector<Rigidbody*> props;
    std::vector<Rigidbody*> shots;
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
