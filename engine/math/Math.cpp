/*
 * Scalar, vector and quaternion helpers in degrees, built on glm. The functions keep no state; the
 * smoothing ones store their velocity in a variable the caller passes back on each call.
 * Degenerate input mostly gets a defined result: Normalized returns exactly zero for tiny vectors,
 * and the rotation builders test for that and return identity.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace Maths {
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float ClampUnit(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * ClampUnit(t);
}
float LerpFree(float a, float b, float t) {
    return a + (b - a) * t;
}
// Works for descending ranges too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. An empty
// range gives 0 instead of dividing by zero.
float LerpFraction(float a, float b, float v) {
    return a != b ? ClampUnit((v - a) / (b - a)) : 0.0f;
}
// Lands exactly on the target instead of overshooting. A negative `maxDelta` moves away from it.
float Approach(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Floor makes negative values wrap upwards: -30 with length 360 becomes 330. The clamp absorbs
// rounding at the ends; `length` must not be zero.
float Wrap(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest signed turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float AngleGap(float current, float target) {
    float delta = Wrap(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
float SmoothFollow(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // Critically damped spring, the usual game-programming approximation.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e to the power -x, the decay over this time step.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance still to cover limits the speed; the target is then moved to match,
    // which is why `originalTo` was kept.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the real target from the side it started on. The result
    // then sits on the target with zero velocity.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}
bool NearlyEqual(float a, float b) {
    // The tolerance grows with the values: 1000000 and 1000000.5 are equal, 0 and 0.0000001 are
    // not.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
}  // namespace Maths

namespace Vec3 {
float Magnitude(const Vector3& v) {
    return std::sqrt(LengthSquared(v));
}
float LengthSquared(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}
Vector3 Normalized(const Vector3& v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : zero;
}
float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Maths::ClampUnit(t);
}
Vector3 Approach(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float dist = Magnitude(d);
    // The zero test matters for a negative `maxDelta`, where the first test fails and the division
    // below would be by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}
Vector3 ClampLength(const Vector3& v, float maxLength) {
    const float sq = LengthSquared(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    // Dividing by the squared length means `onNormal` need not be a unit vector. A zero normal
    // projects to zero, so OntoPlane then returns its input.
    const float sq = Dot(onNormal, onNormal);
    if (sq < Maths::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sq);
}
Vector3 OntoPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}
float Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(LengthSquared(from) * LengthSquared(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos has no result.
    const float dot = Maths::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Maths::kDegPerRad;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    return Dot(axis, c) < 0.0f ? -angle : angle;
}
Vector3 SmoothFollow(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    // Each axis is smoothed by itself, so `maxSpeed` applies per axis and not to the length of the
    // movement.
    return {Maths::SmoothFollow(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
            Maths::SmoothFollow(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
            Maths::SmoothFollow(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}
}  // namespace Vec3

namespace Quat {
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Vec3::Normalized(axis);
    if (n == Vec3::zero) return identity;
    return glm::angleAxis(degrees * Maths::kRadPerDeg, n);
}
// AngleAxis about an axis already of unit length: normalizing one gives it back unchanged.
static Quaternion UnitAxisTurn(float degrees, const Vector3& unitAxis) {
    return glm::angleAxis(degrees * Maths::kRadPerDeg, unitAxis);
}
Quaternion Euler(float x, float y, float z) {
    return UnitAxisTurn(y, Vec3::up) * UnitAxisTurn(x, Vec3::right) * UnitAxisTurn(z, Vec3::forward);
}
Quaternion Euler(const Vector3& d) {
    return Euler(d.x, d.y, d.z);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360; this brings it back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Gimbal lock when the X turn is (nearly) a quarter: the whole turn then goes into y.
static bool GimbalLocked(float sinX) {
    // This sine is reached about 0.8 degrees from the quarter turn; XRadians then returns exactly
    // 90 degrees either way.
    return std::fabs(sinX) >= 0.9999f;
}
static float XRadians(float sinX) {
    if (GimbalLocked(sinX)) return sinX > 0 ? Maths::PI / 2 : -Maths::PI / 2;
    return std::asin(Maths::Clamp(sinX, -1.0f, 1.0f));
}

// Shares XRadians and Wrap360 with EulerAngles so that both give the same number; a change to the
// formula must go into both.
float EulerX(const Quaternion& q) {
    // m[col][row]; the other entries are never computed.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    return Wrap360(XRadians(-m[2][1]) * Maths::kDegPerRad);
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = -m[2][1];
    float x = XRadians(sinX), y, z;
    if (!GimbalLocked(sinX)) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With z taken as 0, the first column is (cos y, 0, -sin y), so y can still be read from
        // it. The entries used in the other branch shrink towards zero here.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Maths::kDegPerRad), Wrap360(y * Maths::kDegPerRad), Wrap360(z * Maths::kDegPerRad)};
}

Quaternion Facing(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::zero) return identity;
    Vector3 r = Vec3::Cross(up, f);
    // When `up` is zero or parallel to the view, world up stands in, or +x if the view itself is
    // nearly vertical.
    if (Vec3::LengthSquared(r) < 1e-12f) r = Vec3::Cross(std::fabs(f.y) < 0.99f ? Vec3::up : Vec3::right, f);
    r = Vec3::Normalized(r);
    const Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Maths::ClampUnit(t));
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Maths::ClampUnit(t);
    // q and -q are the same rotation; flipping one when the dot is negative blends along the
    // shorter way.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}
Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}
Quaternion RotationBetween(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (a == Vec3::zero || b == Vec3::zero) return identity;
    const float d = Vec3::Dot(a, b);
    if (d > 0.999999f) return identity;
    if (d < -0.999999f) {
        // Opposite directions have no usable cross product, so any axis perpendicular to `a`
        // serves for the half turn.
        Vector3 axis = Vec3::Cross(Vec3::right, a);
        if (Vec3::LengthSquared(axis) < 1e-6f) axis = Vec3::Cross(Vec3::up, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vec3::Cross(a, b);
    // This is the half-angle quaternion before scaling: at 90 degrees it is 1 and a unit axis,
    // which normalizes to a half angle of 45.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}
float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Angles under about 0.16 degrees become exactly 0, which TurnToward uses to return the target
    // and avoid dividing by zero.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Maths::kDegPerRad;
}
Quaternion TurnToward(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 40 degrees to go and a limit of 10, the step is a quarter of the way.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}
}  // namespace Quat

}  // namespace engine
