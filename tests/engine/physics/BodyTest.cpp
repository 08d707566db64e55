/*
 * Drives rigid bodies through a real simulated world and checks where they end up, how fast they
 * move and what they report. A typical test builds objects with the fixture's helpers, sets body
 * properties, advances the world by a number of fixed 0.02 s steps, then reads the pose from the
 * transform and the velocity from the body. Pushes and settings have to be made before the step
 * that should show them. Expected values are worked out by hand from that step length, so a
 * different step would break many of them.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, FallingBoxComesToRestOnTheGroundAndSleeps) {
    Ground();
    SceneObject* box = Box({0, 3, 0});
    auto* rb = box->GetComponent<RigidBody>();
    auto* heard = box->AddComponent<Recorder>();
    // Twenty steps are 0.4 s, so passing -3 m/s takes a downward pull of more than 7.5 m/s². The
    // box must also still be in the air here, as landing would take the speed away.
    Steps(20);
    EXPECT_LT(rb->GetVelocity().y, -3.0f);  // falling freely at first
    EXPECT_FALSE(rb->IsSleeping());
    Steps(300);
    // The unit box has its centre half a metre above its underside, so 0.5 means it rests on a
    // surface at height zero. The 0.03 leaves room for the small overlap or gap a contact may
    // settle with.
    EXPECT_NEAR(box->GetTransform()->GetPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(rb->GetVelocity()), 0.0f, 1e-3f);
    EXPECT_TRUE(rb->IsSleeping());
    // A sleeping body reports no stays; its contact is not over either.
    const int stays = heard->Count("CollisionStay");
    Steps(10);
    EXPECT_EQ(heard->Count("CollisionStay"), stays);
    EXPECT_EQ(heard->Count("CollisionExit"), 0);
    // A push wakes it again.
    rb->AddForce({0, 0, 5}, PushKind::SpeedKick);
    // Checked before the next step: the push itself has to wake the body, otherwise a sleeping
    // body could miss the step meant to move it.
    EXPECT_FALSE(rb->IsSleeping());
    Steps(1);
    EXPECT_GT(box->GetTransform()->GetPosition().z, 0.0f);
}

struct ForceCase {
    const char* name;
    PushKind mode;
    float expected;  // velocity change along z for a push of 10 on a 2 kg body over one 0.02 s step
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class ForceModeTest : public BodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByTheModesRule) {
    const ForceCase& c = GetParam();
    SceneObject* box = Box({0, 0, 0}, {1, 1, 1}, 2);
    auto* rb = box->GetComponent<RigidBody>();
    // With gravity and angular drag out of the way, the push is what changes the velocity, so the
    // result can be compared directly with the rule for its mode.
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    Steps(1);
    rb->AddForce({0, 0, 10}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->GetVelocity().z, c.expected, 1e-4f) << c.name;
    EXPECT_NEAR(rb->GetVelocity().x, 0.0f, 1e-6f);
    // A torque about the body's axis in the same mode spins it by the same rule, over the inertia.
    rb->SetVelocity({0, 0, 0});
    // For a unit cube of 2 kg this is 2 * (1 + 1) / 12 = 1/3, the same about all three axes.
    const float inertia = rb->GetInertiaTensor().y;
    EXPECT_NEAR(inertia, 2 * (1.0f + 1.0f) / 12, 1e-4f);  // 2 kg unit cube
    rb->AddTorque({0, 10, 0}, c.mode);
    Steps(1);
    // Steady and Kick are divided by the inertia, the other two are not. The expected linear value
    // already has the mass divided out, so multiplying by 2 restores it first: Steady gives 0.1 *
    // 2 / (1/3) = 0.6.
    const bool byInertia = c.mode == PushKind::Steady || c.mode == PushKind::Kick;
    const float spin = byInertia ? c.expected * 2 / inertia : c.expected;
    // Kick would give 5 * 2 / (1/3) = 30 and SpeedKick 10, both above the default maximum of 7, so
    // those two cases expect the capped value.
    EXPECT_NEAR(rb->GetAngularVelocity().y, std::min(spin, rb->GetMaxAngularVelocity()), 1e-3f) << c.name;
}

// Mass divides in Steady and Kick, and the step length multiplies in Steady and MassFree, which
// gives 0.1, 0.2, 5 and 10 in this order. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", PushKind::Steady, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", PushKind::MassFree, 10.0f * 0.02f},
                                           ForceCase{"Impulse", PushKind::Kick, 10.0f / 2},
                                           ForceCase{"SpeedKick", PushKind::SpeedKick, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, DragTakesItsShareOfTheVelocityEachStep) {
    SceneObject* box = Box({0, 0, 0});
    auto* rb = box->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    // Drag times step length is the share lost: 5 * 0.02 = 0.1, so 10 becomes 9. The later 1000
    // gives a share of 20, which has to be held at 1 or the velocity would flip its sign.
    rb->SetDrag(5);
    rb->SetVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->GetVelocity().x, 10 * (1 - 5 * 0.02f), 1e-4f);
    rb->SetDrag(1000);  // more than the whole velocity: stops, never reverses
    Steps(1);
    EXPECT_EQ(rb->GetVelocity().x, 0.0f);
}

TEST_F(BodyTest, SpunBodyNeverExceedsItsMaximumAngularVelocity) {
    Ground();
    SceneObject* box = Box({0, 0.5f, 0});
    auto* rb = box->GetComponent<RigidBody>();
    EXPECT_EQ(rb->GetMaxAngularVelocity(), 7.0f);
    rb->SetMaxAngularVelocity(5);
    // Far above the maximum from the start, so the very first step already has to bring it down.
    rb->SetAngularVelocity({100, 0, 0});
    for (int i = 0; i < 60; ++i) {
        rb->AddTorque({500, 300, -200}, PushKind::Kick);
        // The impulse acts half a metre above the centre, which adds a turning push of 0.5 * 400 =
        // 200 about x. Together with the torque and the ground contact, this tries three ways of
        // gaining spin in the same step.
        rb->AddForceAt({0, 0, 400}, box->GetTransform()->GetPosition() + Vector3(0, 0.5f, 0), PushKind::Kick);
        Steps(1);
        ASSERT_LE(glm::length(rb->GetAngularVelocity()), 5.0f + 1e-3f) << "step " << i;
    }
}

TEST_F(BodyTest, MaximumRaisedAfterSettingTheSpinStillApplies) {
    SceneObject* die = Box({0, 10, 0});
    auto* rb = die->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    // Setting the spin must keep the full 89, because the maximum is applied during the step. If
    // it were cut to 7 here, raising the maximum afterwards could not bring it back and the test
    // would read 7 instead of 23.
    rb->SetAngularVelocity({0, 89, 0});  // above the default maximum of 7
    rb->SetMaxAngularVelocity(23);
    Steps(1);
    EXPECT_NEAR(rb->GetAngularVelocity().y, 23.0f, 1e-3f);
}

TEST_F(BodyTest, FrozenAxesHoldAgainstPushesAndContacts) {
    Ground();
    SceneObject* box = Box({0, 0.5f, 0});
    auto* rb = box->GetComponent<RigidBody>();
    rb->SetConstraints(AxisLocks::LockMoveX | AxisLocks::LockTurn);
    // Lets the box settle on the ground first, so the rotation taken next is a fair reference for
    // the whole loop.
    Steps(5);
    const Quaternion rotation = box->GetTransform()->GetRotation();
    for (int i = 0; i < 50; ++i) {
        // The lever (0.5, 0.5, 0) with the impulse (30, 0, 20) gives a turning push of (10, -10,
        // -15), so all three locked turning axes are loaded, along with the locked x direction.
        rb->AddForceAt({30, 0, 20}, box->GetTransform()->GetPosition() + Vector3(0.5f, 0.5f, 0),
                       PushKind::Kick);
        rb->AddTorque({0, 50, 50}, PushKind::Kick);
        Steps(1);
        // Compared exactly, since a locked axis may not drift even by a rounding error.
        ASSERT_EQ(box->GetTransform()->GetPosition().x, 0.0f);
        ASSERT_LT(Quat::Angle(box->GetTransform()->GetRotation(), rotation), 1e-3f);
    }
    EXPECT_GT(box->GetTransform()->GetPosition().z, 1.0f);  // free axes still move
    EXPECT_EQ(rb->GetVelocity().x, 0.0f);

    // Lifting the freeze lets the body turn again.
    rb->SetConstraints(AxisLocks::None);
    rb->AddTorque({0, 5, 0}, PushKind::SpeedKick);
    Steps(2);
    // A spin of 5 rad/s over two steps is at most 0.2 rad, about 11 degrees. The limit is in
    // degrees and leaves room for what friction and drag take.
    EXPECT_GT(Quat::Angle(box->GetTransform()->GetRotation(), rotation), 1.0f);
}

TEST_F(BodyTest, UseGravityOffFloatsAndGravitySettingApplies) {
    SceneObject* floating = Box({0, 5, 0});
    floating->GetComponent<RigidBody>()->SetUseGravity(false);
    SceneObject* falling = Box({5, 5, 0});
    // Set after both boxes exist, so the new gravity has to reach bodies already in the world.
    World().SetGravity({0, -2, 0});
    Steps(50);  // one second
    EXPECT_EQ(floating->GetTransform()->GetPosition().y, 5.0f);
    EXPECT_NEAR(falling->GetComponent<RigidBody>()->GetVelocity().y, -2.0f, 1e-3f);
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    for (const auto mode : {SweepMode::Off, SweepMode::Static}) {
        SceneObject* wall = SceneObject::Create("Wall");
        wall->GetTransform()->SetPosition({0, 0, 5});
        wall->AddComponent<BoxCollider>()->SetSize({10, 10, 0.1f});
        SceneObject* shot = Ball({0, 0, 0}, 0.1f, 0.1f);
        auto* rb = shot->GetComponent<RigidBody>();
        rb->SetUseGravity(false);
        rb->SetSweepMode(mode);
        rb->SetVelocity({0, 0, 400});  // 8 m per step
        // The wall fills z from 4.95 to 5.05. In its first step the ball goes from 0 to 8 and
        // overlaps the wall at neither end, so without a sweep no contact is ever found.
        Steps(3);
        if (mode == SweepMode::Off)
            EXPECT_GT(shot->GetTransform()->GetPosition().z, 6.0f) << "discrete passes through";
        else
            EXPECT_LT(shot->GetTransform()->GetPosition().z, 5.0f) << "continuous stops at the wall";
        // Both must be gone before the next mode builds its own pair in the same places.
        Object::DestroyAtOnce(wall);
        Object::DestroyAtOnce(shot);
    }
}

// A fast projectile keeps its whole flight past, along or away from a surface; only flying into one
// stops it there (a little inside, for the next step's contact).
TEST_F(BodyTest, FastProjectileStopsOnlyWhereItFliesIntoASurface) {
    constexpr float kRadius = 0.15f, kSpeed = 60, kFlight = kSpeed * 0.02f;
    // 0.8 * 0.15 = 0.12, so the sphere stops 0.03 inside the surface. One step's flight is 60 *
    // 0.02 = 1.2 m: a shot from z = 0.5 would reach 1.7 but has to stop at 1.5 - 0.12 = 1.38.
    constexpr float kStopGap = kRadius * 0.8f;  // centre to surface where it stops
    struct Case {
        const char* name;
        Vector3 start;
        Vector3 velocity;
        Vector3 end;  // where the centre is after one step (after the hit and one step back, for "away")
    };
    // A unit box centred at (0, 0, 2): faces at x = +-0.5 and z = 1.5, 2.5. A sphere of radius 0.5
    // centred at (0, 5, 2).
    const Case cases[] = {
        {"past a box",
         {0.5f + kRadius + 0.02f, 0, 1},
         {0, 0, kSpeed},
         {0.5f + kRadius + 0.02f, 0, 1 + kFlight}},
        {"grazing a box",
         {0.5f + kRadius - 0.005f, 0, 1.7f},
         {0, 0, kSpeed},
         {0.5f + kRadius, 0, 1.7f + kFlight}},
        {"into a box", {0, 0, 0.5f}, {0, 0, kSpeed}, {0, 0, 1.5f - kStopGap}},
        {"into a sphere", {0, 5, 0.5f}, {0, 0, kSpeed}, {0, 5, 1.5f - kStopGap}},
        {"away from a surface after a hit", {0, 0, 0.5f}, {0, 0, kSpeed}, {0, 0, 1.5f - kStopGap - kFlight}},
    };
    for (const Case& c : cases) {
        SceneObject* box = SceneObject::Create("Block");
        box->GetTransform()->SetPosition({0, 0, 2});
        box->AddComponent<BoxCollider>();
        SceneObject* sphere = SceneObject::Create("Dome");
        sphere->GetTransform()->SetPosition({0, 5, 2});
        sphere->AddComponent<SphereCollider>();
        SceneObject* shot = Ball(c.start, kRadius, 0.1f);
        auto* rb = shot->GetComponent<RigidBody>();
        rb->SetUseGravity(false);
        rb->SetSweepMode(SweepMode::Static);
        rb->SetVelocity(c.velocity);
        // The case's name picks this branch, so renaming the case would drop its second step. The
        // first step ends at the surface, z = 1.38, and the reversed flight must then cover its
        // full 1.2 m back to 0.18.
        if (std::string(c.name).starts_with("away")) {
            Steps(1);
            rb->SetVelocity(-c.velocity);
        }
        Steps(1);
        const Vector3 end = shot->GetTransform()->GetPosition();
        // The tolerance is smaller than the 0.03 overlap, so a stop with the sphere just touching
        // the surface, at z = 1.35, would fail.
        EXPECT_NEAR(end.x, c.end.x, 0.02f) << c.name;
        EXPECT_NEAR(end.y, c.end.y, 0.02f) << c.name;
        EXPECT_NEAR(end.z, c.end.z, 0.02f) << c.name;
        Object::DestroyAtOnce(box);
        Object::DestroyAtOnce(sphere);
        Object::DestroyAtOnce(shot);
    }

    // Behind a body that flies ahead just as fast, the projectile never reaches it.
    SceneObject* lead = Box({0, 0, 1.5f});
    SceneObject* shot = Ball({0, 0, 0.5f}, kRadius, 0.1f);
    for (SceneObject* o : {lead, shot}) {
        auto* rb = o->GetComponent<RigidBody>();
        rb->SetUseGravity(false);
        rb->SetSweepMode(SweepMode::Static);
        rb->SetVelocity({0, 0, kSpeed});
    }
    Steps(1);
    EXPECT_NEAR(shot->GetTransform()->GetPosition().z, 0.5f + kFlight, 0.02f);
    EXPECT_NEAR(lead->GetTransform()->GetPosition().z, 1.5f + kFlight, 0.02f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesWithMovePosition) {
    Ground();
    SceneObject* pusher = Box({-2, 0.5f, 0});
    auto* kin = pusher->GetComponent<RigidBody>();
    kin->SetKinematic(true);
    SceneObject* box = Box({0, 0.5f, 0});
    Steps(10);
    EXPECT_EQ(pusher->GetTransform()->GetPosition().x, -2.0f);  // no gravity on kinematic bodies
    for (int i = 0; i < 60; ++i) {
        // The target is taken from the position the last step reached, so the moves add up: 60 *
        // 0.05 = 3 m, from -2 to 1. The speed read afterwards comes from the same moves, 0.05 /
        // 0.02 = 2.5 m/s.
        kin->GlideTo(pusher->GetTransform()->GetPosition() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->GetTransform()->GetPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(kin->GetVelocity().x, 2.5f, 1e-3f);
    // The pusher's front face ends at x = 1.5, so a box touching it has its centre at 2. The limit
    // of 1.8 allows for some overlap.
    EXPECT_GT(box->GetTransform()->GetPosition().x, 1.8f);  // pushed ahead of the pusher
}

TEST_F(BodyTest, KinematicSwitchKeepsPoseAndStartsStill) {
    SceneObject* box = Box({0, 5, 0});
    auto* rb = box->GetComponent<RigidBody>();
    rb->SetVelocity({1, 0, 0});
    Steps(5);
    rb->SetKinematic(true);
    const Vector3 held = box->GetTransform()->GetPosition();
    Steps(10);
    // The sideways and falling speed from before the switch must not carry the body on, not even
    // slightly.
    EXPECT_EQ(box->GetTransform()->GetPosition(), held);
    rb->SetKinematic(false);
    rb->SetVelocity({0, 0, 3});  // set right after the switch, as a car's Play does
    Steps(1);
    EXPECT_NEAR(rb->GetVelocity().z, 3.0f, 1e-4f);
    EXPECT_LT(rb->GetVelocity().y, 0.0f);
}

TEST_F(BodyTest, CentreOfMassFollowsCollidersUntilSet) {
    SceneObject* body = SceneObject::Create("Body");
    body->AddComponent<RigidBody>();
    SceneObject* part = SceneObject::Create("Part", body->GetTransform());
    part->GetTransform()->SetLocalPosition({2, 0, 0});
    part->AddComponent<BoxCollider>();
    // Read without a step, so adding the child's collider must already have moved the centre. The
    // value is in the body's own space, where the child sits at x = 2.
    EXPECT_NEAR(body->GetComponent<RigidBody>()->GetCenterOfMass().x, 2.0f, 1e-5f);
    body->GetComponent<RigidBody>()->SetCenterOfMass({0, -1, 0});
    EXPECT_EQ(body->GetComponent<RigidBody>()->GetCenterOfMass(), Vector3(0, -1, 0));
    // The body stands unturned at the origin, so the local and world centres are the same.
    EXPECT_EQ(body->GetComponent<RigidBody>()->GetWorldCenterOfMass(), Vector3(0, -1, 0));
    body->GetComponent<RigidBody>()->ResetCenterOfMass();
    EXPECT_NEAR(body->GetComponent<RigidBody>()->GetCenterOfMass().x, 2.0f, 1e-5f);
}

TEST_F(BodyTest, ExplosionPushesAwayAndFadesWithDistance) {
    SceneObject* nearBox = Box({0, 0, 2});
    SceneObject* farBox = Box({0, 0, 8});
    SceneObject* outside = Box({0, 0, 12});
    for (SceneObject* g : {nearBox, farBox, outside}) {
        g->GetComponent<RigidBody>()->SetUseGravity(false);
        // The push fades linearly to nothing at the radius, measured to the body's centre: 10 * (1
        // - 2/10) = 8 for the near box and 10 * (1 - 8/10) = 2 for the far one. At 12 the last box
        // is beyond the radius and gets nothing.
        g->GetComponent<RigidBody>()->AddBlast(10, {0, 0, 0}, 10, 0, PushKind::SpeedKick);
    }
    Steps(1);
    EXPECT_NEAR(nearBox->GetComponent<RigidBody>()->GetVelocity().z, 8.0f, 1e-3f);
    EXPECT_NEAR(farBox->GetComponent<RigidBody>()->GetVelocity().z, 2.0f, 1e-3f);
    EXPECT_EQ(outside->GetComponent<RigidBody>()->GetVelocity().z, 0.0f);
}

TEST_F(BodyTest, BadValuesAreLoggedAndIgnored) {
    SceneObject* box = Box({0, 0, 0});
    auto* rb = box->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    rb->SetVelocity({NAN, 0, 0});
    rb->SetMass(-3);
    rb->AddForce({INFINITY, 0, 0});
    box->GetComponent<BoxCollider>()->SetSize({NAN, 1, 1});
    // A step is run before checking, so a bad value that had slipped into the simulation would
    // show up in the velocity.
    Steps(1);
    EXPECT_EQ(rb->GetVelocity().x, 1.0f);
    EXPECT_EQ(rb->GetMass(), 1.0f);
    EXPECT_EQ(box->GetComponent<BoxCollider>()->GetSize(), Vector3(1, 1, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RigidBody: velocity is not a finite vector"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RigidBody: mass must be a positive number"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RigidBody: force is not a finite vector"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BoxCollider: size is not a finite vector"));
}

// An empty mesh on a body belongs to none of its shapes, so it must keep no tie to a body that goes.
TEST_F(BodyTest, EmptyMeshColliderOutlivesItsBody) {
    SceneObject* shell = SceneObject::Create("Shell");
    auto* rb = shell->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    auto* mesh = shell->AddComponent<MeshCollider>();
    Steps(1);
    // Only the body component goes; the object and its still empty collider stay, and the collider
    // has to work on its own once it gets a mesh.
    Object::DestroyAtOnce(rb);
    // Both windings, so the ray meets it whichever face it tests.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 1});
    Steps(1);
    RayHit hit;
    ASSERT_TRUE(World().Raycast({0, 5, 0}, {0, -1, 0}, &hit, 10, ~0, TriggerRule::Skip));
    EXPECT_EQ(hit.collider.Get(), mesh);
    EXPECT_FALSE(hit.rigidBody);
    Object::DestroyAtOnce(shell);
    // No ground was made here, so the count must drop to zero. Anything left would be the mesh
    // collider still registered after its object went.
    EXPECT_EQ(World().ColliderCount(), 0);
}

TEST_F(BodyTest, BodyLeavesAndRejoinsTheWorldWithItsObject) {
    Ground();
    SceneObject* box = Box({0, 3, 0});
    Steps(5);
    // The ground counts as a collider but not as a body, so the box is the only one.
    EXPECT_EQ(World().BodyCount(), 1);
    box->SetActive(false);
    // No step runs in between: switching the object off has to take its body out of the world at
    // once.
    EXPECT_EQ(World().BodyCount(), 0);
    const float y = box->GetTransform()->GetPosition().y;
    Steps(5);
    EXPECT_EQ(box->GetTransform()->GetPosition().y, y);
    box->SetActive(true);
    Steps(5);
    EXPECT_LT(box->GetTransform()->GetPosition().y, y);
    Object::DestroyAtOnce(box);
    EXPECT_EQ(World().BodyCount(), 0);
    // What remains is the ground's collider; the box's own must have left together with its body.
    EXPECT_EQ(World().ColliderCount(), 1);
}

}  // namespace
}  // namespace physics_test
