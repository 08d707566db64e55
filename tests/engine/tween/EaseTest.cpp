/*
 * Checks the easing curves in two ways: rules that hold for each listed curve, and exact values at
 * chosen points that tell the curves apart. The first alone would pass if two curves were swapped.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseEvaluate;

namespace {

// A curve missing from this list escapes the shared checks, so additions to the enum belong here
// as well.
const std::vector<Ease> kAll = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_FLOAT_EQ(EaseEvaluate(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseEvaluate(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseEvaluate(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EaseEvaluate(e, 1.5f), 1.0f);
        // NaN fails ordinary comparisons, so clamping by comparison alone could let it through; it
        // has to give the start value.
        EXPECT_FLOAT_EQ(EaseEvaluate(e, NAN), 0.0f);
        // Continuous near the ends: no jump at either.
        EXPECT_NEAR(EaseEvaluate(e, 1e-4f), 0.0f, 0.02f);
        // The tolerance must leave room for circular curves, which are steep at one end: InCirc at
        // 0.9999 is still about 0.014 short of 1.
        EXPECT_NEAR(EaseEvaluate(e, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

// Most values follow by hand. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InBounce at 0.5 is
// 1 - 0.765625, the mirror of OutBounce. InBack and OutBack leave the 0 to 1 range on purpose, so
// results must not be clamped.
TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

}  // namespace
