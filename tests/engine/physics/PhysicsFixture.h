#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

// An engine whose frames are exactly one 0.02 s fixed step each.
class PhysicsFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;

    // A fresh engine (and with it a fresh physics world).
    void RestartEngine();
    // Runs n fixed steps.
    void Steps(int n) { engine->RunFrames(n); }
    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Current(); }

    // A static box whose top face is at y = top.
    engine::SceneObject* Ground(float top = 0, const engine::Vector3& size = {100, 1, 100});
    engine::SceneObject* Box(const engine::Vector3& position, const engine::Vector3& size = {1, 1, 1},
                             float mass = 1);
    engine::SceneObject* Ball(const engine::Vector3& position, float radius = 0.5f, float mass = 1);
};

// One callback as it arrived.
struct Received {
    std::string kind;  // "CollisionEnter", "TriggerExit", ...
    std::string self;  // the receiving object's name
    std::string other;
    engine::Collision collision;
};

// Records every collision and trigger callback of its object.
class Recorder : public engine::Behaviour, public engine::ICollisionListener {
public:
    void OnContactBegin(const engine::Collision& c) override { Add("CollisionEnter", c); }
    void OnContactHold(const engine::Collision& c) override { Add("CollisionStay", c); }
    void OnContactEnd(const engine::Collision& c) override { Add("CollisionExit", c); }
    void OnZoneEnter(engine::Collider* other) override { Add("TriggerEnter", other); }
    void OnZoneHold(engine::Collider* other) override { Add("TriggerStay", other); }
    void OnZoneLeave(engine::Collider* other) override { Add("TriggerExit", other); }

    int Count(const std::string& kind) const;
    // The kinds in arrival order, without repeats of the same kind in a row.
    std::vector<std::string> Sequence() const;

    std::vector<Received> received;

private:
    void Add(const std::string& kind, const engine::Collision& c);
    void Add(const std::string& kind, engine::Collider* other);
};

}  // namespace physics_test
