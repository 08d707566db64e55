/*
 * Gives each physics test a new engine in which one frame is one fixed step, and builds the plain
 * shapes the tests use. Recorder turns callbacks into Received entries that Count and Sequence
 * then summarise.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using namespace engine;

void PhysicsFixture::SetUp() {
    EngineFixture::SetUp();
    RestartEngine();
}

void PhysicsFixture::RestartEngine() {
    // The old engine goes first, so two engines never exist side by side.
    engine.reset();
    EngineSettings settings;
    // Equal times make RunFrames(n) run n steps; Steps depends on this.
    settings.frameTime = 0.02f;
    settings.fixedDeltaTime = 0.02f;
    engine = std::make_unique<Engine>(settings);
}

SceneObject* PhysicsFixture::Ground(float top, const Vector3& size) {
    SceneObject* g = SceneObject::Create("Ground");
    // The transform holds the centre: top -5 with height 1 gives y = -5.5.
    g->GetTransform()->SetPosition({0, top - size.y / 2, 0});
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

SceneObject* PhysicsFixture::Box(const Vector3& position, const Vector3& size, float mass) {
    SceneObject* g = SceneObject::Create("Box");
    g->GetTransform()->SetPosition(position);
    g->AddComponent<BoxCollider>()->SetSize(size);
    g->AddComponent<RigidBody>()->SetMass(mass);
    return g;
}

SceneObject* PhysicsFixture::Ball(const Vector3& position, float radius, float mass) {
    SceneObject* g = SceneObject::Create("Ball");
    g->GetTransform()->SetPosition(position);
    g->AddComponent<SphereCollider>()->SetRadius(radius);
    g->AddComponent<RigidBody>()->SetMass(mass);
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
    // Names are copied at once and stay readable after either object is destroyed.
    received.push_back({kind, GetSceneObject()->GetName(), c.sceneObject ? c.sceneObject->GetName() : "", c});
}

void Recorder::Add(const std::string& kind, Collider* other) {
    // Trigger callbacks bring no contact data, so the collision stays empty.
    received.push_back({kind, GetSceneObject()->GetName(), other->GetSceneObject()->GetName(), {}});
}

}  // namespace physics_test
