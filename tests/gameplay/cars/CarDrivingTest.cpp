/*
 * Drives cars through simulated frames and checks their speed, sideways position, attitude and
 * state from outside. A test builds a car, calls Play, advances game time with Run or Frames, then
 * reads the body or the car's own fields. Tolerances are wide where the simulation decides a value
 * and tight where the car sets it directly. The last test swaps the fixture's bare runtime for a
 * loaded level and lays no road of its own.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Templates.h"
#include "gameplay/camera/FollowCamera.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

using engine::Vector3;

class CarDrivingTest : public CarFixture {
protected:
    Vector3 Pos(const CarBase* car) const { return car->GetTransform()->GetPosition(); }
    Vector3 Vel(const CarBase* car) const { return car->rigbody->GetVelocity(); }
};

TEST_F(CarDrivingTest, TheHostAcceleratesToItsLimitAndFollowsADragToItsLateralTarget) {
    Road();
    CarPlayer* host = Host();
    ASSERT_NE(host, nullptr);
    host->Play();
    Run(8);
    // An RPM figure times 0.05 gives a speed along z, so 600 would mean 30. The checks then accept
    // 27 to 31.5.
    const float limit = host->maxRPM() * 0.05f;
    EXPECT_GT(Vel(host).z, limit * 0.9f);
    EXPECT_LT(Vel(host).z, limit * 1.05f);
    EXPECT_NEAR(Pos(host).x, 0, 0.2f);
    EXPECT_NEAR(Pos(host).y, 0, 0.3f);  // on its wheels

    host->targetX(3);
    Run(2);
    EXPECT_NEAR(Pos(host).x, 3, 0.3f);
    host->targetX(9);  // beyond the road: held at its edge
    Run(2);
    EXPECT_FLOAT_EQ(host->targetX(), CarBase::roadWidth);
    EXPECT_NEAR(Pos(host).x, CarBase::roadWidth, 0.4f);

    host->idlingDrive = true;  // the finger lifts: it slows toward the idle limit
    Run(6);
    EXPECT_LT(Vel(host).z, host->idleRPM * 0.05f + 1.5f);
}

TEST_F(CarDrivingTest, AStoppedCarDoesNoFrameWorkAndResumesWithItsKeptVelocity) {
    Road();
    CarPlayer* host = Host();
    host->Play();
    Run(3);
    const Vector3 kept = Vel(host);
    host->Stop(true);
    EXPECT_TRUE(host->rigbody->IsKinematic());
    // The hold time serves as a probe: frame work would change it during the next second, so an
    // equal value shows that the car was skipped.
    const float hold = host->stateHoldTime;
    Run(1);
    EXPECT_FLOAT_EQ(host->stateHoldTime, hold);
    host->Play();
    EXPECT_NEAR(Vel(host).z, kept.z, 0.01f);
}

TEST_F(CarDrivingTest, BoostKicksOnceEvery025sExtendsItsTimeAndEndsWithTheEffect) {
    Road();
    CarPlayer* host = Host();
    FollowCamera* camera = Camera();
    ASSERT_NE(camera, nullptr);
    host->Play();
    Run(1);
    const float before = Vel(host).z;
    // The expected 15 + kick holds just for a slower car, since a faster one would not be raised
    // to 15 first.
    ASSERT_LT(before, 15);
    const float kick = host->attribute()->accelerateSprintForce();
    host->StartAccelerate(1.5f, {0, 1, 0});
    EXPECT_TRUE(host->isAccelerating);
    EXPECT_NEAR(Vel(host).z, 15 + kick, 0.01f);  // raised to 15 first, then kicked
    EXPECT_TRUE(camera->accCameraEffectObj->ActiveFlag());
    for (const auto& flame : host->carAccelerateEffects) EXPECT_TRUE(flame->IsPlaying());
    EXPECT_EQ(host->carAccelerateEffects.size(), 2u);

    // No frame runs between the two calls, so the 0.25 s kick interval has not passed. The
    // remaining time becomes 3, not 1.5 + 3 = 4.5.
    host->StartAccelerate(3, {0, 1, 0});  // at once again: more time, no kick
    EXPECT_NEAR(Vel(host).z, 15 + kick, 0.01f);
    EXPECT_FLOAT_EQ(host->accelerateTimeRemaining, 3);
    host->StartAccelerate(5, {1, 0.01f, 0});  // a wall-like normal does nothing
    EXPECT_FLOAT_EQ(host->accelerateTimeRemaining, 3);

    // Of the 3 s, 2.5 leave 0.5 still running; the next 0.6 bring the total to 3.1, past the end.
    Run(2.5f);
    EXPECT_TRUE(host->isAccelerating);
    EXPECT_GT(Vel(host).z, host->maxRPM() * 0.05f);  // the boost limit holds
    Run(0.6f);
    EXPECT_FALSE(host->isAccelerating);
    EXPECT_FALSE(camera->accCameraEffectObj->ActiveFlag());
    for (const auto& flame : host->carAccelerateEffects) EXPECT_FALSE(flame->IsPlaying());
}

TEST_F(CarDrivingTest, DrivingOntoABoostStripStartsABoost) {
    Road();
    Strip({0, 0.02f, 40}, {4, 0.1f, 6});
    CarPlayer* host = Host();
    host->Play();
    bool boosted = false;
    // Stops at the first boosted frame, so the position read below is where the boost began. The
    // strip covers z 37 to 43, and 400 frames bound the wait if nothing triggers.
    for (int i = 0; i < 400 && !boosted; ++i) {
        Frames(1);
        boosted = host->isAccelerating;
    }
    EXPECT_TRUE(boosted);
    EXPECT_NEAR(Pos(host).z, 40, 6);
}

TEST_F(CarDrivingTest, InTheAirTheCarKeepsItsAttitudeWithinLimitsAndLandsOnItsWheels) {
    Road();
    CarPlayer* host = Host(1001, {0, 8, 0});
    host->Play();
    // Pitch 85 and roll 80 start beyond the 70 degree limit and yaw 40 points off the road, so the
    // three angle checks pass only if the car corrects itself.
    host->rigbody->SetRotation(engine::Quat::Euler(85, 40, 80));
    host->rigbody->SetVelocity({0, 2, 20});
    Frames(2);
    const Vector3 e = host->GetTransform()->GetEulerAngles();
    // Maps angles above 180 to negative ones: 350 becomes -10, so a small tilt either way has a
    // small absolute value.
    auto wrap = [](float a) { return a > 180 ? a - 360 : a; };
    EXPECT_LE(std::fabs(wrap(e.x)), 70.5f);
    EXPECT_LE(std::fabs(wrap(e.z)), 70.5f);
    EXPECT_NEAR(wrap(e.y), 0, 0.5f);  // a car always faces +z
    EXPECT_TRUE(host->carWheels->IsFly());
    Run(4);
    EXPECT_FALSE(host->carWheels->IsFly());
    EXPECT_TRUE(host->carWheels->AllGround());
    EXPECT_NEAR(Pos(host).y, 0, 0.4f);
    EXPECT_LT(std::fabs(wrap(host->GetTransform()->GetEulerAngles().z)), 10);
}

TEST_F(CarDrivingTest, OutOfControlLastsAtMost04sThenTheCarHoldsItsLane) {
    Road();
    CarAI* car = Build<CarAI>(1001, 1, 1, {2, 0, 0});
    car->Play();
    Run(1);
    car->OnOutControlEnter(3);
    EXPECT_EQ(car->state(), CarState::OutOfControl);
    EXPECT_FLOAT_EQ(car->outOfControlTime, 0.4f);
    for (const auto& w : car->carWheels->driveColliderArray)
        EXPECT_FLOAT_EQ(w->GetForwardGrip().stiffness, 0);
    // 0.3 s is still inside the 0.4 s cap; 0.2 s more makes 0.5 s, past its end.
    Run(0.3f);
    EXPECT_EQ(car->state(), CarState::OutOfControl);
    Run(0.2f);
    EXPECT_NE(car->state(), CarState::OutOfControl);
    EXPECT_NEAR(car->targetX(), Pos(car).x, 0.5f);
    for (const auto& w : car->carWheels->driveColliderArray)
        EXPECT_FLOAT_EQ(w->GetForwardGrip().stiffness, 6);
}

TEST_F(CarDrivingTest, TheCoastingStopDriftsTowardX2AndHaltsAfterItsDistance) {
    Road();
    CarPlayer* host = Host();
    host->Play();
    Run(5);
    const float z0 = Pos(host).z;
    // Passes the distance and the z it is counted from. The halt is expected 41 to 56 past z0,
    // which leaves 15 for the final slowing.
    host->DelayStopDrive(41, z0);
    Run(8);
    EXPECT_FALSE(host->drive);
    EXPECT_NEAR(Pos(host).x, 2, 0.3f);
    EXPECT_GT(Pos(host).z, z0 + 41);
    EXPECT_LT(Pos(host).z, z0 + 41 + 15);
    EXPECT_LT(std::fabs(Vel(host).z), 0.3f);
}

TEST_F(CarDrivingTest, CarsStayOnTheFirstDefaultLayoutWhileTheHostSwervesSideToSide) {
    // The member must point to the new runtime before Host and Computer run, since they build cars
    // under it and register them with it.
    engine::Object::DestroyAtOnce(runtime->GetSceneObject());
    engine::SceneObject* level = engine::Templates::Copy("LevelRoot");
    ASSERT_NE(level, nullptr);
    runtime = level->GetComponent<LevelRuntime>();
    ASSERT_NE(runtime, nullptr);
    ASSERT_TRUE(runtime->Load(ConfigsManager::Instance().LevelSet.getList().front(), GameLevelType::Normal));
    CarPlayer* host = Host(1001, {0, 0, 10});
    CarAI* ai = Computer(5010, {-3, 0, 22});
    ASSERT_TRUE(host && ai);
    host->AddMaxHP(1000000);  // the computer car's weapons would end the drive long before 300 m
    runtime->Play();
    // Handles rather than pointers: a car can be destroyed during the drive, and its handle then
    // tests false, which both loops rely on.
    const engine::Handle<CarBase> cars[] = {host, ai};
    float lowest = 0, widest = 0, reached = 0;
    // Up to 30 rounds of 60 frames. The target switches every two rounds: +2.8 in rounds 0 and 1,
    // -2.8 in rounds 2 and 3.
    for (int second = 0; second < 30 && cars[0]; ++second) {
        // Wide swerves that still pass inside the deadly props standing at x = +-4.6.
        cars[0]->targetX(second % 4 < 2 ? 2.8f : -2.8f);
        for (int f = 0; f < 60 && !runtime->isEnd; ++f) {
            Frames(1);
            for (const auto& car : cars) {
                if (!car) continue;  // a deadly prop may end a car: it leaves the road as debris
                lowest = std::min(lowest, Pos(car.Get()).y);
                widest = std::max(widest, std::fabs(Pos(car.Get()).x));
            }
            if (cars[0]) reached = Pos(cars[0].Get()).z;
        }
    }
    EXPECT_GT(lowest, -0.5f);
    EXPECT_LT(widest, CarBase::roadWidth + 0.5f);
    EXPECT_GT(reached, 300);
}

}  // namespace
}  // namespace cars_test
