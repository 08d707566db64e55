#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using namespace engine;

void PhysicsFixture::SetUp() {
    EngineFixture::SetUp();
    RestartEngine();
}

void PhysicsFixture::RestartEngine() {
    engine.reset();
    EngineSettings settings;
    settings.frameTime = 0.02f;
    settings.fixedDeltaTime = 0.02f;
    engine = std::make_unique<Engine>(settings);
}

GameObject* PhysicsFixture::Ground(float top, const Vector3& size) {
    GameObject* g = GameObject::Create("Ground");
    g->GetTransform()->SetPosition({0, top - size.y / 2, 0});
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

GameObject* PhysicsFixture::Box(const Vector3& position, const Vector3& size, float mass) {
    GameObject* g = GameObject::Create("Box");
    g->GetTransform()->SetPosition(position);
    g->AddComponent<BoxCollider>()->SetSize(size);
    g->AddComponent<Rigidbody>()->SetMass(mass);
    return g;
}

GameObject* PhysicsFixture::Ball(const Vector3& position, float radius, float mass) {
    GameObject* g = GameObject::Create("Ball");
    g->GetTransform()->SetPosition(position);
    g->AddComponent<SphereCollider>()->SetRadius(radius);
    g->AddComponent<Rigidbody>()->SetMass(mass);
    return g;
}

int Recorder::Count(const std::string& kind) const {
    int n = 0;
    for (const auto& r : received) n += r.kind == kind;
    return n;
}

std::vector<std::string> Recorder::Sequence() const {
    std::vector<std::string> out;
    for (const auto& r : received)
        if (out.empty() || out.back() != r.kind) out.push_back(r.kind);
    return out;
}

void Recorder::Add(const std::string& kind, const Collision& c) {
    received.push_back({kind, GetGameObject()->GetName(), c.gameObject ? c.gameObject->GetName() : "", c});
}

void Recorder::Add(const std::string& kind, Collider* other) {
    received.push_back({kind, GetGameObject()->GetName(), other->GetGameObject()->GetName(), {}});
}

}  // namespace physics_test
