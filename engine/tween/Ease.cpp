/*
 * Maps progress t to an eased value, fixed at 0 for t <= 0 and at 1 for t >= 1. EaseEvaluate
 * clamps first and then picks a curve, so the helpers work within 0 to 1. Apart from the bounce,
 * which is written in its out form, the curves are written as in forms, and their out and in-out
 * forms come from reflection.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// About 2.595. InOut halves the curve's height and its overshoot with it, which the larger
// constant offsets.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1, because n equals d * d. Each shift of t centres an arc on
// its lowest point: at t = 1.5 / d the value is 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out forms mirror the in-curve: the first half runs it, the second half its reflection.
template <class In>
float InOut(float t, In in) {
    // The halves meet at 0.5 as long as in(1) is 1. With a square, 0.25 gives 0.125 and 0.75 gives
    // 0.875.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float InPow(float t, int power) {
    float r = 1.0f;
    for (int i = 0; i < power; ++i) r *= t;
    return r;
}

float InElastic(float t) {
    // At 0 the formula would leave about -0.0005, so the ends are set directly.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}

float InExpo(float t) {
    // The power alone would start at 2^-10, about 0.001, instead of 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float InCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float InBack(float t) {
    // Dips below zero until t is about 0.63, which is kBack / (kBack + 1), then climbs to 1.
    return t * t * ((kBack + 1.0f) * t - kBack);
}

}  // namespace

float EaseEvaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    // Reflects a curve through the centre: with pow2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    const auto out = [t](auto in) { return 1.0f - in(1.0f - t); };
    const auto pow2 = [](float x) { return InPow(x, 2); };
    const auto pow3 = [](float x) { return InPow(x, 3); };
    const auto pow4 = [](float x) { return InPow(x, 4); };
    const auto pow5 = [](float x) { return InPow(x, 5); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return out(InSine);
        case Ease::InOutSine:
            return InOut(t, InSine);
        case Ease::InQuad:
            return pow2(t);
        case Ease::OutQuad:
            return out(pow2);
        case Ease::InOutQuad:
            return InOut(t, pow2);
        case Ease::InCubic:
            return pow3(t);
        case Ease::OutCubic:
            return out(pow3);
        case Ease::InOutCubic:
            return InOut(t, pow3);
        case Ease::InQuart:
            return pow4(t);
        case Ease::OutQuart:
            return out(pow4);
        case Ease::InOutQuart:
            return InOut(t, pow4);
        case Ease::InQuint:
            return pow5(t);
        case Ease::OutQuint:
            return out(pow5);
        case Ease::InOutQuint:
            return InOut(t, pow5);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return out(InExpo);
        case Ease::InOutExpo:
            return InOut(t, InExpo);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return out(InCirc);
        case Ease::InOutCirc:
            return InOut(t, InCirc);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return out(InElastic);
        case Ease::InOutElastic:
            return InOut(t, InElastic);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return out(InBack);
        case Ease::InOutBack:
            return InOut(t, [](float x) { return x * x * ((kBackInOut + 1.0f) * x - kBackInOut); });
        case Ease::InBounce:
            // The reflection works both ways, so applied to an out curve it yields the in curve.
            return out(OutBounce);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
        default:
            return t;
    }
}

}  // namespace engine
