#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

class SetterCheckTest : public PhysicsFixture {};

// A setter's value at the edges of what it takes: a good one is kept without a word, a bad one
// leaves the old value and logs one line naming the value's rule and the object.
TEST_F(SetterCheckTest, BadValuesLogOneLineAndKeepTheOldValue) {
    using Set = void (WheelCollider::*)(float);
    using Get = float (WheelCollider::*)() const;
    const Set radius = &WheelCollider::SetRadius, travel = &WheelCollider::SetTravel,
              steer = &WheelCollider::SetSteerAngle;
    struct Case {
        Set set;
        Get get;
        float value;
        const char* line;  // the warning after "WheelCollider: "; none when the value is taken
    };
    const Get r = &WheelCollider::GetRadius, t = &WheelCollider::GetTravel, s = &WheelCollider::GetSteerAngle;
    const Case cases[] = {
        {radius, r, 0.25f, nullptr},
        {radius, r, 0.0f, "radius must be a positive number; kept the old value on Wheel"},
        {radius, r, -1.0f, "radius must be a positive number; kept the old value on Wheel"},
        {radius, r, NAN, "radius is not a finite number; kept the old value on Wheel"},
        {travel, t, 0.0f, nullptr},
        {travel, t, -0.0f, nullptr},
        {travel, t, -0.01f, "suspension distance must be a number of 0 or more; kept the old value on Wheel"},
        {travel, t, INFINITY, "suspension distance is not a finite number; kept the old value on Wheel"},
        {steer, s, -30.0f, nullptr},
        {steer, s, -INFINITY, "steer angle is not a finite number; kept the old value on Wheel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : std::to_string(c.value));
        SceneObject* object = SceneObject::Create("Wheel");
        auto* wheel = object->AddComponent<WheelCollider>();
        const float before = (wheel->*c.get)();
        log.Clear();
        (wheel->*c.set)(c.value);
        if (!c.line) {
            EXPECT_EQ((wheel->*c.get)(), c.value);
            EXPECT_TRUE(log.Records().empty());
        } else {
            EXPECT_EQ((wheel->*c.get)(), before);
            ASSERT_EQ(log.Records().size(), 1u);
            EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
            EXPECT_EQ(log.Records()[0].text, std::string("WheelCollider: ") + c.line);
        }
        Object::DestroyAtOnce(object);
    }
}

}  // namespace
}  // namespace physics_test
