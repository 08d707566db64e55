#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/InputCheck.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {

using physics_detail::Range;

// Below this speed (m/s) slip is measured against it, so a wheel at rest has a defined slip.
constexpr float kMinSlipSpeed = 0.1f;

float Sign(float v) {
    return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}

WheelFrictionCurve ReadCurve(const FieldReader& fields, WheelFrictionCurve curve) {
    curve.extremumSlip = fields.ReadFloat("extremumSlip", curve.extremumSlip);
    curve.extremumValue = fields.ReadFloat("extremumValue", curve.extremumValue);
    curve.asymptoteSlip = fields.ReadFloat("asymptoteSlip", curve.asymptoteSlip);
    curve.asymptoteValue = fields.ReadFloat("asymptoteValue", curve.asymptoteValue);
    curve.stiffness = fields.ReadFloat("stiffness", curve.stiffness);
    return curve;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value = 0;
    if (s <= extremumSlip) {
        value = extremumSlip > 0 ? extremumValue * s / extremumSlip : 0.0f;
    } else if (s < asymptoteSlip) {
        value = extremumValue +
                (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    } else {
        value = asymptoteValue;
    }
    return std::max(0.0f, value * stiffness);
}

WheelCollider::~WheelCollider() {
    if (world) world->RemoveWheel(this);
}

void WheelCollider::OnEnable() {
    PhysicsWorld::Current().AddWheel(this);
}

void WheelCollider::OnDisable() {
    if (world) world->RemoveWheel(this);
    grounded = false;
}

bool WheelCollider::Check(float value, physics_detail::Range range, const char* what) const {
    return physics_detail::CheckNumber(value, range, "WheelCollider", what, GetSceneObject()->GetName());
}

bool WheelCollider::CheckCurve(const WheelFrictionCurve& value, const char* what) const {
    // A value that is not finite would turn every tire force into NaN.
    for (const float v : {value.extremumSlip, value.extremumValue, value.asymptoteSlip, value.asymptoteValue,
                          value.stiffness})
        if (!Check(v, Range::Any, what)) return false;
    return true;
}

void WheelCollider::SetRadius(float value) {
    if (Check(value, Range::Positive, "radius")) radius = value;
}

void WheelCollider::SetSuspensionDistance(float value) {
    if (Check(value, Range::NonNegative, "suspension distance")) suspensionDistance = value;
}

void WheelCollider::SetSuspensionSpring(const JointSpring& value) {
    if (!Check(value.spring, Range::NonNegative, "spring") ||
        !Check(value.damper, Range::NonNegative, "damper") ||
        !Check(value.targetPosition, Range::Any, "target position"))
        return;
    suspensionSpring = value;
    suspensionSpring.targetPosition = Mathf::Clamp01(value.targetPosition);
}

void WheelCollider::SetMass(float value) {
    if (Check(value, Range::Positive, "mass")) mass = value;
}

void WheelCollider::SetWheelDampingRate(float value) {
    if (Check(value, Range::NonNegative, "damping rate")) wheelDampingRate = value;
}

void WheelCollider::SetMotorTorque(float value) {
    if (Check(value, Range::Any, "motor torque")) motorTorque = value;
}

void WheelCollider::SetBrakeTorque(float value) {
    if (Check(value, Range::Any, "brake torque")) brakeTorque = std::fabs(value);
}

void WheelCollider::SetSteerAngle(float value) {
    if (Check(value, Range::Any, "steer angle")) steerAngle = value;
}

void WheelCollider::SetCenter(const Vector3& value) {
    if (physics_detail::CheckVector(value, "WheelCollider", "center", GetSceneObject()->GetName()))
        center = value;
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& value) {
    if (CheckCurve(value, "forward friction")) forwardFriction = value;
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& value) {
    if (CheckCurve(value, "sideways friction")) sidewaysFriction = value;
}

void WheelCollider::ReadFields(const FieldReader& fields) {
    SetEnabled(fields.ReadBool("enabled", IsEnabled()));
    SetRadius(fields.ReadFloat("radius", radius));
    SetSuspensionDistance(fields.ReadFloat("suspensionDistance", suspensionDistance));
    const FieldReader spring = fields.Object("suspensionSpring");
    SetSuspensionSpring({spring.ReadFloat("spring", suspensionSpring.spring),
                         spring.ReadFloat("damper", suspensionSpring.damper),
                         spring.ReadFloat("targetPosition", suspensionSpring.targetPosition)});
    SetMass(fields.ReadFloat("mass", mass));
    SetWheelDampingRate(fields.ReadFloat("wheelDampingRate", wheelDampingRate));
    SetCenter(fields.ReadVector3("center", center));
    SetForwardFriction(ReadCurve(fields.Object("forwardFriction"), forwardFriction));
    SetSidewaysFriction(ReadCurve(fields.Object("sidewaysFriction"), sidewaysFriction));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded) return false;
    hit = groundHit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = GetTransform();
    const Quaternion r = t->GetRotation();
    position = t->TransformPoint(center) - (r * Vec3::up) * extension;
    rotation = r * Quat::AngleAxis(steerAngle, Vec3::up) * Quat::AngleAxis(spinAngle, Vec3::right);
}

float WheelCollider::GetRpm() const {
    return angularVelocity * 60.0f / (2 * Mathf::PI);
}

RigidBody* WheelCollider::GetAttachedRigidBody() const {
    for (SceneObject* g = GetSceneObject(); g; g = g->GetParent())
        if (RigidBody* rb = g->GetComponent<RigidBody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

WheelCollider::Spin WheelCollider::SolveSpin(float groundSpeed, float load, float invBodyMass, float dt) {
    const float inertia = 0.5f * mass * radius * radius;
    const float k = inertia + wheelDampingRate * dt;  // implicit damping
    const bool onGround = load > 0;
    Spin out;
    // A brake strong enough holds the wheel still; the tire then slides at the ground speed.
    if (brakeTorque > 0) {
        const float slip = -groundSpeed / std::max(std::fabs(groundSpeed), kMinSlipSpeed);
        const float maxForce = onGround ? forwardFriction.Evaluate(slip) * load : 0.0f;
        const float need =
            invBodyMass > 0 ? -groundSpeed / (dt * invBodyMass) : -Sign(groundSpeed) * maxForce;
        const float force = Mathf::Clamp(need, -maxForce, maxForce);
        const float holding = motorTorque - force * radius + inertia * angularVelocity / dt;
        if (std::fabs(holding) <= brakeTorque) {
            angularVelocity = 0;
            out.force = force;
            out.slip = onGround ? slip : 0.0f;
            return out;
        }
    }
    float turning = Sign(angularVelocity);
    if (turning == 0) turning = Sign(motorTorque);
    const float torque = motorTorque - turning * brakeTorque;
    const float free = (inertia * angularVelocity + torque * dt) / k;
    if (onGround) {
        const float slipSpeed = free * radius - groundSpeed;
        out.slip = slipSpeed / std::max({std::fabs(groundSpeed), std::fabs(free * radius), kMinSlipSpeed});
        const float maxForce = forwardFriction.Evaluate(out.slip) * load;
        const float need = slipSpeed / (dt * (radius * radius / k + invBodyMass));
        out.force = Mathf::Clamp(need, -maxForce, maxForce);
    }
    float next = (inertia * angularVelocity + (torque - out.force * radius) * dt) / k;
    if (brakeTorque > 0 && turning != 0 && Sign(next) == -turning) next = 0;  // the brake stopped it
    angularVelocity = next;
    spinAngle = Mathf::Repeat(spinAngle + angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
    return out;
}

void WheelCollider::SetAirborne(float dt) {
    grounded = false;
    groundHit = WheelHit{};
    extension = suspensionDistance;
    SolveSpin(0, 0, 0, dt);
}

void WheelCollider::Simulate(PhysicsWorld& physics, RigidBody* body, int wheelsOnBody, float dt) {
    const Transform* t = GetTransform();
    const Quaternion rot = t->GetRotation();
    const Vector3 up = rot * Vec3::up;
    const Vector3 top = t->TransformPoint(center);
    const float travel = suspensionDistance;
    RaycastHit hit;
    const int mask = physics.GetLayerCollisionMask(GetSceneObject()->GetLayer());
    if (!physics.WheelRay(top, -up, travel + radius, mask, body, hit)) {
        SetAirborne(dt);
        return;
    }
    grounded = true;
    extension = Mathf::Clamp(hit.distance - radius, 0.0f, travel);

    const Vector3 n = hit.normal;
    const Vector3 steered = rot * (Quat::AngleAxis(steerAngle, Vec3::up) * Vec3::forward);
    Vector3 fwd = Vec3::Normalized(Vec3::ProjectOnPlane(steered, n));
    if (fwd == Vec3::zero) fwd = Vec3::Normalized(Vec3::ProjectOnPlane(rot * Vec3::up, n));
    const Vector3 side = glm::cross(n, fwd);

    // Load: the wheel's share of the body's weight at the rest point, plus spring and damper.
    const bool dynamicBody = body && !body->IsKinematic();
    const float sprungMass = body ? body->GetMass() / static_cast<float>(std::max(1, wheelsOnBody)) : 0.0f;
    const float preload = sprungMass * std::max(0.0f, glm::dot(-physics.GetGravity(), up));
    const float rest = suspensionSpring.targetPosition * travel;
    const Vector3 pointVelocity = body ? body->GetPointVelocity(hit.point) : Vec3::zero;
    const Vector3 groundVelocity = hit.rigidBody ? hit.rigidBody->GetPointVelocity(hit.point) : Vec3::zero;
    const Vector3 rel = pointVelocity - groundVelocity;
    const float compressionSpeed = -glm::dot(rel, up);
    const float load = std::max(0.0f, preload + suspensionSpring.spring * (rest - extension) +
                                          suspensionSpring.damper * compressionSpeed);

    // Tire forces from the slip curves, solved together with the wheel's spin: damping is taken
    // implicitly and the longitudinal force never exceeds what removes the slip within this step,
    // so stiff tires settle instead of overshooting.
    const float vLong = glm::dot(rel, fwd);
    const float vLat = glm::dot(rel, side);
    const float invBodyMass = dynamicBody && sprungMass > 0 ? 1.0f / sprungMass : 0.0f;
    const Spin spin = SolveSpin(vLong, load, invBodyMass, dt);
    const float fx = spin.force;
    const float sidewaysSlip = std::atan2(vLat, std::max(std::fabs(vLong), kMinSlipSpeed));
    float fy = sidewaysFriction.Evaluate(sidewaysSlip) * load;
    if (invBodyMass > 0) fy = std::min(fy, std::fabs(vLat) / (dt * invBodyMass));
    fy *= -Sign(vLat);
    if (!dynamicBody) fy = 0;
    const float forwardSlip = spin.slip;

    if (dynamicBody) {
        // Along the ground's normal: on flat ground a tilted body gets no push sideways.
        const Vector3 force = n * load + fwd * fx + side * fy;
        body->AddForceAtPosition(force, hit.point, ForceMode::Force);
        if (hit.rigidBody && hit.rigidBody.Get() != body && !hit.rigidBody->IsKinematic())
            hit.rigidBody->AddForceAtPosition(-force, hit.point, ForceMode::Force);
    }

    groundHit.point = hit.point;
    groundHit.normal = n;
    groundHit.forwardDir = fwd;
    groundHit.sidewaysDir = side;
    groundHit.force = load;
    groundHit.forwardSlip = forwardSlip;
    groundHit.sidewaysSlip = sidewaysSlip;
    groundHit.collider = hit.collider;
}

}  // namespace engine
