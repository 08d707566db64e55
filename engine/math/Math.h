#pragma once

// Vectors and rotations of the engine. Conventions: +z forward, +y up, +x right; Euler angles in
// degrees applied Z first, then X, then Y (so yaw 90 turns +z into +x).

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace Maths {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float kRadPerDeg = PI / 180.0f;
inline constexpr float kDegPerRad = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float v, float lo, float hi);
float ClampUnit(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);
float LerpFree(float a, float b, float t);
float LerpFraction(float a, float b, float v);
float Approach(float current, float target, float maxDelta);
float Wrap(float t, float length);
float AngleGap(float current, float target);
float SmoothFollow(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
bool NearlyEqual(float a, float b);
float Sign(float v);
}  // namespace Maths

namespace Vec3 {
inline const Vector3 zero{0, 0, 0};
inline const Vector3 one{1, 1, 1};
inline const Vector3 forward{0, 0, 1};
inline const Vector3 back{0, 0, -1};
inline const Vector3 up{0, 1, 0};
inline const Vector3 down{0, -1, 0};
inline const Vector3 right{1, 0, 0};
inline const Vector3 left{-1, 0, 0};

float Magnitude(const Vector3& v);
float LengthSquared(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
Vector3 Normalized(const Vector3& v);  // zero for a vector too short to normalise
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 Approach(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 ClampLength(const Vector3& v, float maxLength);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 OntoPlane(const Vector3& v, const Vector3& planeNormal);
// Unsigned angle in degrees between two directions.
float Angle(const Vector3& from, const Vector3& to);
// Angle in degrees from `from` to `to`, signed by the rotation's sense about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 SmoothFollow(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);
}  // namespace Vec3

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};  // glm order: w, x, y, z

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// EulerAngles(q).x alone, the same number, without the other two angles' work.
float EulerX(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Facing(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Inverse(const Quaternion& q);
Quaternion RotationBetween(const Vector3& from, const Vector3& to);
Quaternion TurnToward(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Vector3 Rotate(const Quaternion& q, const Vector3& v);
}  // namespace Quat

}  // namespace engine
