#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

using engine::Vector3;

constexpr int FourWheels = 1001;
constexpr int SixWheels = 1004;  // carries the "_1" pair behind the rear pair

class CarWheelsTest : public CarFixture {
protected:
    static engine::WheelCollider* Wheel(const CarBase* car, int i) {
        return car->carWheels->wheelColliderArray[static_cast<std::size_t>(i)].Get();
    }
    // Sets the forward speed and lets the drive wheels take their torque for it.
    static void AdjustAt(CarBase* car, float vz) {
        car->rigbody->SetVelocity({0, 0, vz});
        car->carWheels->AdjustRPM();
    }
};

// The rearmost present pair drives; every other wheel rolls freely.
TEST_F(CarWheelsTest, TheRearmostPairDrivesAndTheOthersRollFreely) {
    struct Case {
        int carId;
        int right, left;  // drive wheels, in the order they are taken
    };
    const Case cases[] = {{FourWheels, 3, 2}, {SixWheels, 5, 4}};
    Road();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carId);
        CarPlayer* car = Host(c.carId);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(Wheel(car, c.right), nullptr);
        EXPECT_EQ(car->carWheels->driveColliderArray[0].Get(), Wheel(car, c.right));
        EXPECT_EQ(car->carWheels->driveColliderArray[1].Get(), Wheel(car, c.left));
        car->Play();
        Run(0.5f);
        for (int i = 0; i < CarWheels::maxWheelCount; ++i) {
            engine::WheelCollider* w = Wheel(car, i);
            if (!w) continue;
            SCOPED_TRACE(i);
            const bool drives = i == c.right || i == c.left;
            EXPECT_EQ(w->GetMotorTorque() > 0, drives);
            EXPECT_FLOAT_EQ(w->GetSpinDamping(), drives ? 1.0f : 0.0001f);
        }
        EXPECT_GT(car->rigbody->GetVelocity().z, 1);
        engine::Object::DestroyAtOnce(car->GetSceneObject());
    }
}

// Stopping brakes the car's drive wheels fully and the robot's two wheels at half.
TEST_F(CarWheelsTest, StoppingBrakesFullyOnTheCarAndHalfOnTheRobot) {
    Road();
    for (const bool robot : {false, true}) {
        SCOPED_TRACE(robot);
        CarPlayer* car = Host();
        car->Play();
        if (robot) car->TransformToRobotDirect();
        Run(0.5f);
        car->Stop(false);
        if (robot) {
            for (const auto& w : car->robotWheels->wheelColliderArray) {
                ASSERT_TRUE(w);
                EXPECT_FLOAT_EQ(w->GetBrakeTorque(), car->maxBrakeTorque * 0.5f);
                EXPECT_EQ(w->GetMotorTorque(), 0);
            }
        } else {
            for (const auto& w : car->carWheels->driveColliderArray) {
                EXPECT_FLOAT_EQ(w->GetBrakeTorque(), car->maxBrakeTorque);
                EXPECT_EQ(w->GetMotorTorque(), 0);
            }
        }
        engine::Object::DestroyAtOnce(car->GetSceneObject());
    }
}

// The motor runs up to the limit x 0.05 forward speed and stops above it; an idling car above its
// limit also brakes at half; a boost takes its own limit and torque, idle factor or not.
TEST_F(CarWheelsTest, TheMotorStopsAtTheLimitAndAnIdlingCarBrakesAtHalf) {
    Road();
    CarPlayer* car = Host();
    car->Play();
    Run(0.2f);
    const float share = car->carWheels->driveAverageFactor;
    struct Case {
        const char* what;
        bool idling, boosting;
        float limitRPM;
        float over;  // forward speed beyond the limit
        float motor, brake;
    };
    const float idle = car->maxMotorTorque() * share * 0.3f;
    const Case cases[] = {
        {"at the limit", false, false, car->maxRPM(), 0, car->maxMotorTorque() * share, 0},
        {"above the limit", false, false, car->maxRPM(), 0.1f, 0, 0},
        {"idling at its limit", true, false, car->idleRPM, 0, idle, 0},
        {"idling above its limit", true, false, car->idleRPM, 0.1f, 0, car->maxBrakeTorque * 0.5f},
        {"boosting while idling", true, true, car->accelerateMaxRPM(), 0,
         car->accelerateMaxMotorTorque() * share, 0},
        {"boosting above the boost limit", true, true, car->accelerateMaxRPM(), 0.1f, 0,
         car->maxBrakeTorque * 0.5f},
    };
    ASSERT_GT(car->accelerateMaxRPM(), car->idleRPM * 1.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->idlingDrive = c.idling;
        car->isAccelerating = c.boosting;
        AdjustAt(car, c.limitRPM * 0.05f + c.over);
        for (const auto& w : car->carWheels->driveColliderArray) {
            EXPECT_FLOAT_EQ(w->GetMotorTorque(), c.motor);
            EXPECT_FLOAT_EQ(w->GetBrakeTorque(), c.brake);
        }
    }
}

// Skid lines: the player's car only, the two rearmost wheels only.
TEST_F(CarWheelsTest, SkidLinesAreDrawnForThePlayersCarOnTheTwoRearmostWheels) {
    struct Case {
        int carId;
        bool host;
        int first, second;  // slots that draw; -1: none
    };
    const Case cases[] = {{SixWheels, true, 5, 4}, {FourWheels, true, 3, 2}, {SixWheels, false, -1, -1}};
    Road();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carId << (c.host ? " host" : " computer"));
        CarBase* car = c.host ? static_cast<CarBase*>(Host(c.carId)) : Build<CarAI>(c.carId);
        ASSERT_NE(car, nullptr);
        ASSERT_FALSE(car->cfg()->tireTrace().empty());
        Frames(2);
        car->carWheels->PlayTireTrace(true);
        for (int i = 0; i < CarWheels::maxWheelCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(static_cast<bool>(car->carWheels->mTireTraces[static_cast<std::size_t>(i)]),
                      i == c.first || i == c.second);
        }
        engine::Object::DestroyAtOnce(car->GetSceneObject());
    }
}

// The car set flies only with no wheel on the ground and above height 3; the robot set needs only
// the first.
TEST_F(CarWheelsTest, TheCarSetFliesOnlyAboveHeight3) {
    struct Case {
        bool robot;
        float height;
        bool flies;
    };
    const Case cases[] = {{false, 2.5f, false}, {false, 3.5f, true}, {true, 2.5f, true}, {false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.robot ? "robot " : "car ") << c.height);
        engine::SceneObject* road = c.height == 0 ? Road() : nullptr;  // otherwise nothing below
        CarPlayer* car = Host(1001, {0, c.height, 0});
        if (c.robot) car->TransformToRobotDirect();
        Frames(2);  // kinematic until played: it hangs where it was put
        EXPECT_EQ(car->wheels()->IsFly(), c.flies);
        engine::Object::DestroyAtOnce(car->GetSceneObject());
        if (road) engine::Object::DestroyAtOnce(road);
    }
}

}  // namespace
}  // namespace cars_test
