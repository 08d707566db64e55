/*
 * Runs a wheel on a ray: settings pass through checked setters, and each fixed step turns them
 * into forces on the body. Simulate casts down from the wheel centre; a miss goes to SetAirborne,
 * while a hit gives the suspension extension and the load. SolveSpin then updates the spin and
 * returns the forward force, limited by that load as the sideways force is. The results stay in
 * the wheel until the next step, where GroundContact, GetPose and GetRpm read them. The step
 * length must be above zero, because the solver divides by it.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayHit.h"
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

// `curve` is a copy holding the fallback values, so the wheel's own curve stays untouched until
// the setter accepts the result.
GripCurve ReadCurve(const FieldReader& fields, GripCurve curve) {
    curve.peakSlip = fields.ReadFloat("peakSlip", curve.peakSlip);
    curve.peakGrip = fields.ReadFloat("peakGrip", curve.peakGrip);
    curve.tailSlip = fields.ReadFloat("tailSlip", curve.tailSlip);
    curve.tailGrip = fields.ReadFloat("tailGrip", curve.tailGrip);
    curve.stiffness = fields.ReadFloat("stiffness", curve.stiffness);
    return curve;
}

}  // namespace

// With the default numbers a slip of 0.2 gives 0.5, 0.6 gives 0.75 and 2 gives 0.5. The middle
// branch runs only when tailSlip exceeds peakSlip, so its divisor is above zero. Negative grip or
// stiffness passes CheckCurve, hence the floor at 0.
float GripCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value = 0;
    if (s <= peakSlip) {
        value = peakSlip > 0 ? peakGrip * s / peakSlip : 0.0f;
    } else if (s < tailSlip) {
        value = peakGrip + (tailGrip - peakGrip) * (s - peakSlip) / (tailSlip - peakSlip);
    } else {
        value = tailGrip;
    }
    return std::max(0.0f, value * stiffness);
}

WheelCollider::~WheelCollider() {
    if (world) world->RemoveWheel(this);
}

void WheelCollider::OnActivated() {
    PhysicsWorld::Current().AddWheel(this);
}

void WheelCollider::OnDeactivated() {
    if (world) world->RemoveWheel(this);
    // Without this GroundContact would go on reporting the last contact of a disabled wheel. Spin
    // and extension are kept.
    grounded = false;
}

bool WheelCollider::Check(float value, physics_detail::Range range, const char* what) const {
    return physics_detail::CheckNumber(value, range, "WheelCollider", what, GetSceneObject()->GetName());
}

bool WheelCollider::CheckCurve(const GripCurve& value, const char* what) const {
    // A value that is not finite would turn every tire force into NaN.
    for (const float v : {value.peakSlip, value.peakGrip, value.tailSlip, value.tailGrip, value.stiffness})
        if (!Check(v, Range::Any, what)) return false;
    return true;
}

void WheelCollider::SetRadius(float value) {
    if (Check(value, Range::Positive, "radius")) radius = value;
}

void WheelCollider::SetTravel(float value) {
    if (Check(value, Range::NonNegative, "suspension distance")) maxTravel = value;
}

void WheelCollider::SetSuspension(const SpringSetting& value) {
    // All three numbers are checked before any is stored, so one refused value leaves the whole
    // suspension as it was.
    if (!Check(value.spring, Range::NonNegative, "spring") ||
        !Check(value.damper, Range::NonNegative, "damper") ||
        !Check(value.targetPosition, Range::Any, "target position"))
        return;
    suspensionSetting = value;
    suspensionSetting.targetPosition = Maths::ClampUnit(value.targetPosition);
}

void WheelCollider::SetMass(float value) {
    if (Check(value, Range::Positive, "mass")) mass = value;
}

void WheelCollider::SetSpinDamping(float value) {
    if (Check(value, Range::NonNegative, "damping rate")) spinDamping = value;
}

void WheelCollider::SetMotorTorque(float value) {
    if (Check(value, Range::Any, "motor torque")) motorTorque = value;
}

void WheelCollider::SetBrakeTorque(float value) {
    // Only the size is kept, since SolveSpin picks the direction that opposes the turning; -300 is
    // stored as 300.
    if (Check(value, Range::Any, "brake torque")) brakeTorque = std::fabs(value);
}

void WheelCollider::SetSteerAngle(float value) {
    if (Check(value, Range::Any, "steer angle")) steerAngle = value;
}

void WheelCollider::SetCenter(const Vector3& value) {
    if (physics_detail::CheckVector(value, "WheelCollider", "center", GetSceneObject()->GetName()))
        center = value;
}

// Cars hand their wheels the same curves every frame: a curve equal to the kept one passed its
// check already (a curve with a NaN never compares equal, so it is still checked and refused).
void WheelCollider::SetForwardGrip(const GripCurve& value) {
    if (!(value == forwardGrip) && CheckCurve(value, "forward friction")) forwardGrip = value;
}

void WheelCollider::SetSideGrip(const GripCurve& value) {
    if (!(value == sideGrip) && CheckCurve(value, "sideways friction")) sideGrip = value;
}

// Suspension and grip curves are each set in one call, so one refused number drops its whole
// group. Motor torque, brake torque and steer angle are not read here.
void WheelCollider::ReadFields(const FieldReader& fields) {
    SetEnabled(fields.ReadBool("enabled", IsEnabled()));
    SetRadius(fields.ReadFloat("radius", radius));
    SetTravel(fields.ReadFloat("travel", maxTravel));
    const FieldReader spring = fields.Object("suspension");
    SetSuspension({spring.ReadFloat("spring", suspensionSetting.spring),
                   spring.ReadFloat("damper", suspensionSetting.damper),
                   spring.ReadFloat("targetPosition", suspensionSetting.targetPosition)});
    SetMass(fields.ReadFloat("mass", mass));
    SetSpinDamping(fields.ReadFloat("spinDamping", spinDamping));
    SetCenter(fields.ReadVector3("center", center));
    SetForwardGrip(ReadCurve(fields.Object("forwardGrip"), forwardGrip));
    SetSideGrip(ReadCurve(fields.Object("sideGrip"), sideGrip));
}

bool WheelCollider::GroundContact(WheelContact& hit) const {
    // On false `hit` is left untouched, so callers must test the result first.
    if (!grounded) return false;
    hit = groundHit;
    return true;
}

void WheelCollider::GetPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = GetTransform();
    const Quaternion r = t->GetRotation();
    // `center` goes through the full transform, but `extension` is a world distance and is not
    // scaled.
    position = t->PointToWorld(center) - (r * Vec3::up) * extension;
    // The order matters: spin about the axle applies first, then steering, then the object's
    // rotation, so the axle itself turns with the steering.
    rotation = r * Quat::AngleAxis(steerAngle, Vec3::up) * Quat::AngleAxis(spinAngle, Vec3::right);
}

float WheelCollider::GetRpm() const {
    return angularVelocity * 60.0f / (2 * Maths::PI);
}

RigidBody* WheelCollider::GetAttachedRigidBody() const {
    // The search starts at the wheel's own object and climbs; a body that is not live is passed
    // over in favour of one further up.
    for (SceneObject* g = GetSceneObject(); g; g = g->GetParent())
        if (RigidBody* rb = g->GetComponent<RigidBody>(); rb && rb->IsLive()) return rb;
    return nullptr;
}

WheelCollider::Spin WheelCollider::SolveSpin(float groundSpeed, float load, float invBodyMass, float dt) {
    // Inertia of a solid disc: 20 kg at 0.5 m gives 2.5. The setters demand a positive mass and
    // radius, which keeps `k` above zero.
    const float inertia = 0.5f * mass * radius * radius;
    const float k = inertia + spinDamping * dt;  // implicit damping
    const bool onGround = load > 0;
    Spin out;
    // A brake strong enough holds the wheel still; the tire then slides at the ground speed.
    if (brakeTorque > 0) {
        const float slip = -groundSpeed / std::max(std::fabs(groundSpeed), kMinSlipSpeed);
        const float maxForce = onGround ? forwardGrip.Evaluate(slip) * load : 0.0f;
        // Force that would stop the body's share of mass within this step. A body that does not
        // yield has no such limit, so the full grip is used.
        const float need =
            invBodyMass > 0 ? -groundSpeed / (dt * invBodyMass) : -Sign(groundSpeed) * maxForce;
        const float force = Maths::Clamp(need, -maxForce, maxForce);
        // Torque the brake must supply to bring the wheel to rest in this step. If it is beyond
        // the brake's strength, the code below lets the wheel turn.
        const float holding = motorTorque - force * radius + inertia * angularVelocity / dt;
        if (std::fabs(holding) <= brakeTorque) {
            angularVelocity = 0;
            out.force = force;
            out.slip = onGround ? slip : 0.0f;
            return out;
        }
    }
    float turning = Sign(angularVelocity);
    // A wheel at rest has no direction to brake against, so the brake opposes the way the motor
    // would start it.
    if (turning == 0) turning = Sign(motorTorque);
    const float torque = motorTorque - turning * brakeTorque;
    // Spin the wheel would reach without the tire. From rest, a torque of 100 over 0.02 s with the
    // default wheel gives 2 / 2.505, about 0.8 rad/s.
    const float free = (inertia * angularVelocity + torque * dt) / k;
    if (onGround) {
        const float slipSpeed = free * radius - groundSpeed;
        out.slip = slipSpeed / std::max({std::fabs(groundSpeed), std::fabs(free * radius), kMinSlipSpeed});
        const float maxForce = forwardGrip.Evaluate(out.slip) * load;
        // A tire force slows the wheel's surface by radius² / k and speeds the body by
        // invBodyMass, per unit of force and time. Dividing by their sum gives the force that
        // makes both speeds meet at the end of the step.
        const float need = slipSpeed / (dt * (radius * radius / k + invBodyMass));
        out.force = Maths::Clamp(need, -maxForce, maxForce);
    }
    float next = (inertia * angularVelocity + (torque - out.force * radius) * dt) / k;
    if (brakeTorque > 0 && turning != 0 && Sign(next) == -turning) next = 0;  // the brake stopped it
    angularVelocity = next;
    spinAngle = Maths::Wrap(spinAngle + angularVelocity * dt * Maths::kDegPerRad, 360.0f);
    return out;
}

void WheelCollider::SetAirborne(float dt) {
    grounded = false;
    groundHit = WheelContact{};
    extension = maxTravel;
    // A load of 0 means no tire force, so motor, brake and damping alone change the spin.
    SolveSpin(0, 0, 0, dt);
}

void WheelCollider::Simulate(PhysicsWorld& physics, RigidBody* body, int wheelsOnBody, float dt) {
    const Transform* t = GetTransform();
    const Quaternion rot = t->GetRotation();
    const Vector3 up = rot * Vec3::up;
    const Vector3 top = t->PointToWorld(center);
    const float travel = maxTravel;
    RayHit hit;
    const int mask = physics.LayerContactMask(GetSceneObject()->GetLayer());
    // The ray reaches the tire's lowest point at full extension. With the defaults it is 0.8 long,
    // and a hit at 0.65 gives an extension of 0.15.
    if (!physics.WheelRay(top, -up, travel + radius, mask, body, hit)) {
        SetAirborne(dt);
        return;
    }
    grounded = true;
    extension = Maths::Clamp(hit.distance - radius, 0.0f, travel);

    const Vector3 n = hit.normal;
    const Vector3 steered = rot * (Quat::AngleAxis(steerAngle, Vec3::up) * Vec3::forward);
    Vector3 fwd = Vec3::Normalized(Vec3::OntoPlane(steered, n));
    // When the steered direction points straight along the normal, as against a wall ahead,
    // nothing is left after flattening; the object's up axis then serves as the rolling direction.
    if (fwd == Vec3::zero) fwd = Vec3::Normalized(Vec3::OntoPlane(rot * Vec3::up, n));
    const Vector3 side = glm::cross(n, fwd);

    // Load: the wheel's share of the body's weight at the rest point, plus spring and damper.
    const bool dynamicBody = body && !body->IsKinematic();
    const float sprungMass = body ? body->GetMass() / static_cast<float>(std::max(1, wheelsOnBody)) : 0.0f;
    // Because the weight share is added outright, the wheel balances at the rest point whatever
    // the spring strength. For 1200 kg on four wheels under 9.81 it is 2943.
    const float preload = sprungMass * std::max(0.0f, glm::dot(-physics.GetGravity(), up));
    const float rest = suspensionSetting.targetPosition * travel;
    const Vector3 pointVelocity = body ? body->GetPointVelocity(hit.point) : Vec3::zero;
    const Vector3 groundVelocity = hit.rigidBody ? hit.rigidBody->GetPointVelocity(hit.point) : Vec3::zero;
    const Vector3 rel = pointVelocity - groundVelocity;
    const float compressionSpeed = -glm::dot(rel, up);
    // Being 0.05 above the rest point in compression adds 1750 with the default spring. The floor
    // at 0 keeps a fast rebound from pulling the body down to the ground.
    const float load = std::max(0.0f, preload + suspensionSetting.spring * (rest - extension) +
                                          suspensionSetting.damper * compressionSpeed);

    // Tire forces from the slip curves, solved together with the wheel's spin: damping is taken
    // implicitly and the longitudinal force never exceeds what removes the slip within this step,
    // so stiff tires settle instead of overshooting.
    const float vLong = glm::dot(rel, fwd);
    const float vLat = glm::dot(rel, side);
    const float invBodyMass = dynamicBody && sprungMass > 0 ? 1.0f / sprungMass : 0.0f;
    const Spin spin = SolveSpin(vLong, load, invBodyMass, dt);
    const float fx = spin.force;
    // The lower bound on forward speed keeps a tiny drift at standstill from counting as a full
    // sideways slide: 0.01 m/s gives about 0.1 rad, not a quarter turn.
    const float sideSlip = std::atan2(vLat, std::max(std::fabs(vLong), kMinSlipSpeed));
    float fy = sideGrip.Evaluate(sideSlip) * load;
    // No more than what ends the sideways motion in this step, or the body would be thrown back
    // the other way. At 0.1 m/s, 300 kg and 0.02 s the limit is 1500.
    if (invBodyMass > 0) fy = std::min(fy, std::fabs(vLat) / (dt * invBodyMass));
    // Evaluate returns a magnitude, so the direction against the slide is set here.
    fy *= -Sign(vLat);
    if (!dynamicBody) fy = 0;
    const float rollSlip = spin.slip;

    if (dynamicBody) {
        // Along the ground's normal: on flat ground a tilted body gets no push sideways.
        const Vector3 force = n * load + fwd * fx + side * fy;
        body->AddForceAt(force, hit.point, PushKind::Steady);
        // The ground body gets the equal and opposite push, which lets a car press down on or
        // shove a loose object it drives over.
        if (hit.rigidBody && hit.rigidBody.Get() != body && !hit.rigidBody->IsKinematic())
            hit.rigidBody->AddForceAt(-force, hit.point, PushKind::Steady);
    }

    // Filled in even with no body or a kinematic one, so GroundContact still reports the ground
    // for wheels that push nothing.
    groundHit.point = hit.point;
    groundHit.normal = n;
    groundHit.forwardAxis = fwd;
    groundHit.sideAxis = side;
    groundHit.force = load;
    groundHit.rollSlip = rollSlip;
    groundHit.sideSlip = sideSlip;
    groundHit.collider = hit.collider;
}

}  // namespace engine
