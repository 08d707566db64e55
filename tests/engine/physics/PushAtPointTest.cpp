#include <string>

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

class PushAtPointTest : public PhysicsFixture {};

// A kick off the centre of a turned brick spins it about the world axis of the torque, as fast as
// the brick's inertia about that axis allows: the turn decides which of its three inertias that is.
TEST_F(PushAtPointTest, KickOffTheCentreSpinsATurnedBodyByItsInertiaAboutTheTorque) {
    // A 1 kg brick of 1 x 2 x 4 m: inertia m (b² + c²) / 12 about each of its own axes.
    const float aboutX = (4.0f + 16.0f) / 12, aboutY = (1.0f + 16.0f) / 12, aboutZ = (1.0f + 4.0f) / 12;
    struct Case {
        const char* name;
        Vector3 turn;   // Euler degrees
        float inertia;  // about the brick's own axis that the world z axis runs along
    };
    const Case cases[] = {
        {"not turned", {0, 0, 0}, aboutZ},
        {"turned about y", {0, 90, 0}, aboutX},
        {"turned about x", {90, 0, 0}, aboutY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        SceneObject* brick = Box({0, 10, 0}, {1, 2, 4});
        brick->GetTransform()->SetEulerAngles(c.turn);
        auto* rb = brick->GetComponent<RigidBody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        rb->SetDrag(0);
        Steps(1);
        // 1 N s along x, 1 m above the centre: an angular impulse of 1 N m s about -z.
        rb->AddForceAt({1, 0, 0}, brick->GetTransform()->GetPosition() + Vector3(0, 1, 0), PushKind::Kick);
        Steps(1);
        const Vector3 w = rb->GetAngularVelocity();
        EXPECT_NEAR(w.z, -1.0f / c.inertia, 0.02f / c.inertia);
        EXPECT_NEAR(w.x, 0.0f, 1e-3f);
        EXPECT_NEAR(w.y, 0.0f, 1e-3f);
        EXPECT_NEAR(rb->GetVelocity().x, 1.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace physics_test
