/*
 * Drives a four-wheeled car through the physics engine and checks where suspension, torque,
 * friction, steering and layer filtering bring it. The fixture builds a road and a car, Steps
 * advances the world, and the tests then read the body, the wheel contacts or the wheel poses.
 * Expected values are worked out from the car's radius, travel, mass and damping, so changing one
 * of these in the shared setup shifts several results. The last parts run one scene twice to
 * compare positions exactly and evaluate the friction curve without a world.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

constexpr float kRadius = 0.35f;
constexpr float kWheelDamping = 20;

// A 1000 kg car on four wheels; rear wheels drive.
struct TestCar {
    SceneObject* root = nullptr;
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right

    // The torque is per wheel, so the car gets twice this value. Indices 2 and 3 depend on the
    // order in which Car fills the vector.
    void Motor(float torque) {
        wheels[2]->SetMotorTorque(torque);
        wheels[3]->SetMotorTorque(torque);
    }
    void Brake(float torque) {
        for (WheelCollider* w : wheels) w->SetBrakeTorque(torque);
    }
    // This is the world z component, so it equals forward speed only while the car points along
    // +z.
    float Speed() const { return body->GetVelocity().z; }
};

class WheelTest : public PhysicsFixture {
protected:
    // The name matters: the settling test compares it with the contact's collider, and the
    // sideways friction test finds the road by it to destroy it.
    SceneObject* Road() {
        SceneObject* road = Ground(0, {20, 1, 4000});
        road->SetName("Road");
        return road;
    }

    // The wheel mounts lie at the root's height, so the root comes to rest at radius plus half the
    // travel, 0.35 + 0.15 = 0.5. Tests that pass y = 0.5 start the car already at that height.
    TestCar Car(const Vector3& position) {
        TestCar car;
        car.root = SceneObject::Create("Car");
        car.root->GetTransform()->SetPosition(position);
        car.body = car.root->AddComponent<RigidBody>();
        car.body->SetMass(1000);
        car.body->SetAngularDrag(0.05f);
        auto* shell = car.root->AddComponent<BoxCollider>();
        shell->SetSize({1.8f, 0.5f, 4});
        // The box's underside is 0.3 - 0.25 = 0.05 above the root, about 0.55 above the road at
        // rest, so the wheels alone carry the car.
        shell->SetCenter({0, 0.3f, 0});
        // Puts the mass midway between the four mounts, which gives each wheel an equal quarter of
        // the weight.
        car.body->SetCenterOfMass({0, 0, 0});
        const Vector3 spots[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        for (const Vector3& spot : spots) {
            SceneObject* w = SceneObject::Create("Wheel", car.root->GetTransform());
            w->GetTransform()->SetLocalPosition(spot);
            // The wheels get a layer of their own, which the layer test pairs with the road's
            // layer 9.
            w->SetLayer(11);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(kRadius);
            wheel->SetTravel(0.3f);
            wheel->SetSpinDamping(kWheelDamping);
            car.wheels.push_back(wheel);
        }
        return car;
    }
};

TEST_F(WheelTest, CarSettlesOnItsSuspensionAtTheRestPoint) {
    Road();
    TestCar car = Car({0, 0.8f, 0});
    Steps(150);
    // Rest point is half the travel: wheel centre 0.15 below the mount, 0.35 above the road.
    EXPECT_NEAR(car.root->GetTransform()->GetPosition().y, 0.5f, 0.01f);
    for (WheelCollider* w : car.wheels) {
        EXPECT_TRUE(w->IsGrounded());
        WheelContact hit;
        // Asserted, because the checks below dereference hit.collider.
        ASSERT_TRUE(w->GroundContact(hit));
        // A quarter of the weight is 2452.5, and the tolerance of 30 is a little over one percent
        // of it.
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 30.0f);
        EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "Road");
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        Vector3 position;
        Quaternion rotation;
        w->GetPose(position, rotation);
        EXPECT_NEAR(position.y, kRadius, 0.01f);
    }
    EXPECT_NEAR(glm::length(car.body->GetVelocity()), 0.0f, 0.01f);
}

TEST_F(WheelTest, MotorTorqueDrivesToTheSpeedThatTorqueAndWheelDampingSet) {
    Road();
    TestCar car = Car({0, 0.5f, 0});
    // With the usual damping on the front wheels, the two driven wheels' torque would be spread
    // over four dampers, and the car would level off near half the expected speed.
    car.wheels[0]->SetSpinDamping(0.0001f);  // the front wheels roll freely
    car.wheels[1]->SetSpinDamping(0.0001f);
    Steps(50);
    const float torque = 1000;
    car.Motor(torque);
    float last = 0;
    bool rising = true;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // Compares each step with the one before and lets the speed dip by at most 0.001.
        rising = rising && car.Speed() >= last - 1e-3f;
        last = car.Speed();
    }
    EXPECT_TRUE(rising);
    Steps(1100);
    // Steady state: the drive wheels' torque is all spent on their damping, T = D w, v = w r.
    const float expected = torque * kRadius / kWheelDamping;
    // With these numbers 1000 * 0.35 / 20 gives 17.5, a wheel rate of 50 rad/s.
    EXPECT_NEAR(car.Speed(), expected, expected * 0.01f);
    EXPECT_NEAR(car.body->GetVelocity().x, 0.0f, 0.01f);
    // Speed over radius is in rad/s, and 50 rad/s comes to about 477 rpm. The front wheels get no
    // motor torque, so they reach it only by rolling on the road.
    const float rpm = expected / kRadius * 60 / (2 * Maths::PI);
    for (WheelCollider* w : car.wheels) EXPECT_NEAR(w->GetRpm(), rpm, rpm * 0.01f);
    WheelContact hit;
    ASSERT_TRUE(car.wheels[2]->GroundContact(hit));
    EXPECT_LT(std::fabs(hit.rollSlip), 0.01f);

    // Braking brings it to a stop and holds it there.
    car.Motor(0);
    car.Brake(3000);
    Steps(300);
    EXPECT_NEAR(car.Speed(), 0.0f, 0.01f);
    const float stoppedAt = car.root->GetTransform()->GetPosition().z;
    // Position is compared as well as speed because creep can hide under the speed tolerance: 0.01
    // over these 100 steps of 0.02 s would move the car 0.02, four times what is allowed.
    Steps(100);
    EXPECT_NEAR(car.root->GetTransform()->GetPosition().z, stoppedAt, 0.005f);
    for (WheelCollider* w : car.wheels) EXPECT_EQ(w->GetRpm(), 0.0f);
}

TEST_F(WheelTest, ZeroSidewaysFrictionKeepsTheLateralVelocitySetByCode) {
    for (const float stiffness : {0.0f, 1.0f}) {
        Road();
        TestCar car = Car({0, 0.5f, 0});
        // Starts from the wheel's own curve and changes the stiffness alone, so both rounds share
        // the same curve shape.
        GripCurve sideways = car.wheels[0]->GetSideGrip();
        sideways.stiffness = stiffness;
        for (WheelCollider* w : car.wheels) w->SetSideGrip(sideways);
        Steps(50);
        car.Motor(300);
        Steps(50);
        Vector3 v = car.body->GetVelocity();
        // Replaces just the sideways part; y and z are kept so that the push does not disturb
        // suspension or drive.
        car.body->SetVelocity({2, v.y, v.z});
        Steps(50);
        if (stiffness == 0) {
            EXPECT_NEAR(car.body->GetVelocity().x, 2.0f, 0.02f);
            // Fifty steps of 0.02 s make one second, so an unbraked sideways speed of 2 carries
            // the car 2 across.
            EXPECT_NEAR(car.root->GetTransform()->GetPosition().x, 2.0f, 0.05f);
        } else {
            EXPECT_NEAR(car.body->GetVelocity().x, 0.0f, 0.05f);
        }
        // Both rounds run in the same world, so without this the second would hold two cars and
        // two roads.
        Object::DestroyAtOnce(car.root);
        Object::DestroyAtOnce(SceneObject::Find("Road"));
    }
}

TEST_F(WheelTest, SteeringTurnsTheWheelPoseAndSpinFollowsTheRoad) {
    Road();
    TestCar car = Car({0, 0.5f, 0});
    Steps(50);
    car.wheels[0]->SetSteerAngle(30);
    // At this speed a wheel of radius 0.35 turns at 5 / 0.35, about 14.3 rad/s or 136 rpm. The
    // last check reads the rear right wheel, which is not steered.
    car.body->SetVelocity({0, 0, 5});
    // Three steps keep the run short, so the car has little time to turn and add its own heading
    // to the 30 degrees.
    Steps(3);
    Vector3 position;
    Quaternion rotation;
    car.wheels[0]->GetPose(position, rotation);
    const Vector3 axle = rotation * Vec3::right;
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::right, Vector3(axle.x, 0, axle.z), Vec3::up), 30.0f, 0.5f);
    // A rolling wheel spins at road speed over its radius.
    EXPECT_NEAR(car.wheels[3]->GetRpm(), car.Speed() / kRadius * 60 / (2 * Maths::PI), 5.0f);
}

TEST_F(WheelTest, CarWithItsMassOffCentreStandsStillOnFlatGround) {
    Road();
    TestCar car = Car({0, 0.5f, 0});
    car.body->SetCenterOfMass({0, 0, 1.2f});  // nose heavy: the body pitches forward on its springs
    Steps(250);
    const Vector3 settled = car.root->GetTransform()->GetPosition();
    Steps(200);
    const Vector3 later = car.root->GetTransform()->GetPosition();
    EXPECT_NEAR(later.z, settled.z, 0.005f);
    EXPECT_NEAR(later.x, settled.x, 0.005f);
    EXPECT_NEAR(car.body->GetVelocity().z, 0.0f, 0.005f);
    WheelContact hit;
    ASSERT_TRUE(car.wheels[0]->GroundContact(hit));
    // By the lever rule, (1.4 + 1.2) / 2.8 or about 93% of the weight rests on the front axle,
    // near 4555 for each front wheel.
    EXPECT_GT(hit.force, 1000 * 9.81f / 4);  // the front wheels carry more than their share
}

TEST_F(WheelTest, WheelsMeetOnlyWhatTheirLayerMeets) {
    SceneObject* road = Road();
    road->SetLayer(9);
    Physics::IgnoreLayerPair(11, 9, true);
    TestCar car = Car({0, 0.6f, 0});
    // From a mount height of 0.6 a fully extended wheel would reach 0.6 - 0.3 - 0.35 = -0.05,
    // below the road surface, so it is the ignored layer pair and not distance that leaves the
    // wheels ungrounded.
    Steps(5);
    for (WheelCollider* w : car.wheels) EXPECT_FALSE(w->IsGrounded());
    Physics::IgnoreLayerPair(11, 9, false);
    Steps(100);
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->IsGrounded());
}

// The positions of a small busy scene after a fixed number of steps.
std::vector<Vector3> RunBusyScene(const std::function<TestCar(const Vector3&)>& makeCar,
                                  const std::function<void(int)>& steps) {
    TestCar car = makeCar({0, 0.6f, 0});
    car.Motor(800);
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 6; ++i) {
        SceneObject* crate = SceneObject::Create("Crate");
        // Different heights and tilts make the crates land one after another and tumble, which
        // gives the solver many contacts to order.
        crate->GetTransform()->SetPosition({-1 + 0.4f * static_cast<float>(i), 3 + static_cast<float>(i), 8});
        crate->GetTransform()->SetRotation(Quat::Euler(10.0f * static_cast<float>(i), 20, 0));
        crate->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        crate->AddComponent<RigidBody>()->SetMass(20);
        crates.push_back(crate);
    }
    steps(250);
    // The car goes first; the caller reads its position as element 0.
    std::vector<Vector3> out{car.root->GetTransform()->GetPosition()};
    for (SceneObject* c : crates) out.push_back(c->GetTransform()->GetPosition());
    return out;
}

TEST_F(WheelTest, SameSceneRunTwiceGivesTheSamePositions) {
    std::vector<std::vector<Vector3>> runs;
    for (int run = 0; run < 2; ++run) {
        // Each run needs a freshly started engine, since the comparison below is exact and has no
        // tolerance for leftover state.
        RestartEngine();
        Road();
        runs.push_back(
            RunBusyScene([this](const Vector3& p) { return Car(p); }, [this](int n) { Steps(n); }));
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].x, runs[1][i].x) << i;
        EXPECT_EQ(runs[0][i].y, runs[1][i].y) << i;
        EXPECT_EQ(runs[0][i].z, runs[1][i].z) << i;
    }
    EXPECT_GT(runs[0][0].z, 5.0f);  // the car did drive into the crates' landing spot
}

TEST_F(WheelTest, FrictionCurveShape) {
    // The cases show a peak of 1.0 at slip 0.4 and a tail of 0.5 from slip 0.8 on, all scaled by
    // 2. Slip 0.6 lies midway between 2.0 and 1.0 and gives 1.5; the sign of the slip does not
    // matter.
    const GripCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    };
    for (const Case c : {Case{0, 0}, Case{0.2f, 1.0f}, Case{-0.4f, 2.0f}, Case{0.6f, 1.5f}, Case{0.8f, 1.0f},
                         Case{5, 1.0f}}) {
        EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-5f) << c.slip;
    }
    // A curve with no width must still give exactly 0; a NaN from dividing by a zero slip range
    // would fail this comparison.
    const GripCurve none{0, 0, 0, 0, 0};
    EXPECT_EQ(none.Evaluate(0.3f), 0.0f);
}

}  // namespace
}  // namespace physics_test
