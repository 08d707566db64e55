#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

TEST(EulerConventions, KnownRotations) {
    const EulerCase cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw turns forward into right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
        // Z first, then X, then Y: roll x onto y, pitch leaves y -> (0,0,1), yaw turns it to +x.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quat::Euler(c.euler) * c.in, c.out);
    }
}

TEST(EulerConventions, RoundTripKeepsTheRotation) {
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {350, 10, 5}, {80, 200, 300}};
    for (const auto& a : angles) {
        const Vector3 back = Quat::EulerAngles(Quat::Euler(a));
        ExpectNear(back, a, 1e-2f);
    }
}

TEST(Vectors, AnglesAndSteps) {
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90.0f, 1e-4f);
    ExpectNear(Vec3::Approach({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vec3::Approach({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(Maths::Approach(5, 0, 2), 3);
    EXPECT_FLOAT_EQ(Maths::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Maths::AngleGap(350, 10), 20);
}

TEST(Rotations, LookRotationSlerpAndSmoothDamp) {
    ExpectNear(Quat::Facing({1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(Quat::Slerp(Quat::identity, Quat::Euler(0, 90, 0), 0.5f) * Vector3(0, 0, 1),
               {0.70710678f, 0, 0.70710678f});
    EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
    float v = 0;
    float x = 0;
    for (int i = 0; i < 200; ++i) x = Maths::SmoothFollow(x, 10, v, 0.3f, 1e9f, 0.02f);
    EXPECT_NEAR(x, 10, 1e-2f);
    ExpectNear(Quat::RotationBetween({0, 0, 1}, {0, 1, 0}) * Vector3(0, 0, 1), {0, 1, 0});
}

}  // namespace
