/*
 * Keeps a body's settings in plain fields that hold whether or not it is being simulated, and
 * tells the world through change flags when one that matters to it was altered. While `record` is
 * set, velocities and mass properties are answered from the simulation's side; without it the
 * fields or simple fallbacks answer. Pushes never reach the library body directly: each is
 * converted on the spot into a change of velocity and summed in `pendingLinear` or
 * `pendingAngular`. Values from callers and from scene fields pass through the same checking
 * setters.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/FieldRead.h"
#include "engine/physics/detail/InputCheck.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {

using physics_detail::FromBt;
using physics_detail::ToBt;

using physics_detail::Range;

// Exact comparison, so even a tiny value counts as motion. The callers use it to leave a sleeping
// body alone when there is nothing to apply.
bool IsZero(const Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace

bool RigidBody::CheckVector(const Vector3& value, const char* what) const {
    return physics_detail::CheckVector(value, "RigidBody", what, GetSceneObject()->GetName());
}

bool RigidBody::CheckNumber(float value, physics_detail::Range range, const char* what) const {
    return physics_detail::CheckNumber(value, range, "RigidBody", what, GetSceneObject()->GetName());
}

// Goes through the stored pointer and not PhysicsWorld::Current(), which would make a world just
// to leave it.
RigidBody::~RigidBody() {
    if (world) world->RemoveBody(this);
}

void RigidBody::OnActivated() {
    PhysicsWorld::Current().AddBody(this);
}

void RigidBody::OnDeactivated() {
    if (world) world->RemoveBody(this);
}

// Write the field before calling this, as every setter here does, since the world may read it in
// response. Without a world the notice is dropped and the field alone carries the new value.
void RigidBody::MarkChanged(int what) {
    if (world) world->BodyChanged(this, what);
}

// Three sources: the stored field outside the simulation, the value kept in the record for a
// kinematic body, and the library body for a simulated one.
Vector3 RigidBody::GetVelocity() const {
    if (!record) return velocity;
    if (kinematic) return record->preStepVelocity;
    return FromBt(record->body->getLinearVelocity());
}

// The value is kept in the field as well, so it can be set before the body has a record. Pushes
// already summed in `pendingLinear` are not cleared by it.
void RigidBody::SetVelocity(const Vector3& value) {
    if (!CheckVector(value, "velocity")) return;
    if (kinematic) return;  // a kinematic body's velocity comes from its movement
    velocity = value;
    if (!record) return;
    record->body->setLinearVelocity(ToBt(value));
    // Waking only for a nonzero value means that stopping a sleeping body does not wake it.
    if (!IsZero(value)) record->body->activate(true);
}

// A simulated kinematic body reports zero here even while it is being turned, unlike GetVelocity,
// which reports its movement.
Vector3 RigidBody::GetAngularVelocity() const {
    if (!record) return angularVelocity;
    if (kinematic) return Vector3(0, 0, 0);
    return FromBt(record->body->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const Vector3& value) {
    if (!CheckVector(value, "angular velocity")) return;
    if (kinematic) return;
    // The step caps it at the maximum, so a maximum raised right after still applies.
    angularVelocity = value;
    if (!record) return;
    record->body->setAngularVelocity(ToBt(value));
    if (!IsZero(value)) record->body->activate(true);
}

// Linear velocity plus spin times arm. With an angular velocity of (0, 2, 0) and a point 3 units
// along x from the centre of mass, the spin adds (0, 0, -6).
Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    return GetVelocity() + glm::cross(GetAngularVelocity(), worldPoint - GetWorldCenterOfMass());
}

void RigidBody::SetKinematic(bool value) {
    // Needed for more than speed: setting the same value again must not wipe the body's velocity
    // and collected pushes below.
    if (kinematic == value) return;
    kinematic = value;
    velocity = angularVelocity = Vector3(0, 0, 0);
    pendingLinear = pendingAngular = Vector3(0, 0, 0);
    MarkChanged(physics_detail::kChangeKinematic);
}

void RigidBody::SetMass(float value) {
    // Zero is refused because AddCheckedForce divides by the mass. Pushes collected earlier keep
    // the mass they were converted with.
    if (!CheckNumber(value, Range::Positive, "mass")) return;
    mass = value;
    MarkChanged(physics_detail::kChangeMass);
}

void RigidBody::SetDrag(float value) {
    if (!CheckNumber(value, Range::NonNegative, "drag")) return;
    drag = value;
}

void RigidBody::SetAngularDrag(float value) {
    if (!CheckNumber(value, Range::NonNegative, "angular drag")) return;
    angularDrag = value;
}

void RigidBody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    MarkChanged(physics_detail::kChangeGravity);
}

void RigidBody::SetMaxAngularVelocity(float value) {
    if (!CheckNumber(value, Range::NonNegative, "maximum angular velocity")) return;
    maxAngularVelocity = value;
}

void RigidBody::SetCollides(bool value) {
    if (collidesFlag == value) return;
    collidesFlag = value;
    MarkChanged(physics_detail::kChangeDetect);
}

void RigidBody::SetConstraints(AxisLocks value) {
    constraints = value;
    MarkChanged(physics_detail::kChangeConstraints);
}

// Replaces all the turn locks and keeps the move locks. From LockMoveX with LockTurnY, true gives
// LockMoveX with the whole of LockTurn, and false gives LockMoveX alone, so a single turn lock
// does not survive either call.
void RigidBody::SetTurnLocked(bool value) {
    const int rest = static_cast<int>(constraints) & ~static_cast<int>(AxisLocks::LockTurn);
    SetConstraints(static_cast<AxisLocks>(rest | (value ? static_cast<int>(AxisLocks::LockTurn) : 0)));
}

void RigidBody::SetSweepMode(SweepMode value) {
    sweepMode = value;
    MarkChanged(physics_detail::kChangeCcd);
}

// In the body's own axes, relative to its transform. Without a record, a centre that was never set
// is answered as the origin.
Vector3 RigidBody::GetCenterOfMass() const {
    if (record) {
        // The centre is read from the record and not from the field, so changes still waiting have
        // to be brought in first.
        world->impl->Flush();
        return record->com;
    }
    return centerOfMassSet ? centerOfMass : Vector3(0, 0, 0);
}

void RigidBody::SetCenterOfMass(const Vector3& value) {
    if (!CheckVector(value, "centre of mass")) return;
    centerOfMass = value;
    centerOfMassSet = true;
    MarkChanged(physics_detail::kChangeCenterOfMass);
}

// The old vector stays in `centerOfMass` but is ignored while the flag is false.
void RigidBody::ResetCenterOfMass() {
    centerOfMassSet = false;
    MarkChanged(physics_detail::kChangeCenterOfMass);
}

// Only position and rotation are applied; the transform's scale does not stretch the offset.
Vector3 RigidBody::GetWorldCenterOfMass() const {
    const Transform* t = GetTransform();
    return t->GetPosition() + t->GetRotation() * GetCenterOfMass();
}

// The record holds the inertia for a mass of one, so it is scaled by the current mass here.
Vector3 RigidBody::GetInertiaTensor() const {
    if (record) {
        world->impl->Flush();
        return record->unitInertia * mass;
    }
    // Equal to the inertia of a solid cube with sides of one unit: a mass of 12 gives 2 about each
    // axis.
    return Vector3(mass / 6);
}

Vector3 RigidBody::GetPosition() const {
    return GetTransform()->GetPosition();
}

// Moves the transform at once, whereas GlideTo only leaves a target.
void RigidBody::SetPosition(const Vector3& value) {
    if (!CheckVector(value, "position")) return;
    GetTransform()->SetPosition(value);
    if (world) world->BodyChanged(this, physics_detail::kChangePose);
}

Quaternion RigidBody::GetRotation() const {
    return GetTransform()->GetRotation();
}

void RigidBody::SetRotation(const Quaternion& value) {
    GetTransform()->SetRotation(physics_detail::SafeRotation(value));
    if (world) world->BodyChanged(this, physics_detail::kChangePose);
}

// The transform does not move here. A second call replaces the first target, and the flag is what
// tells a target at the origin from no target.
void RigidBody::GlideTo(const Vector3& position) {
    if (!CheckVector(position, "GlideTo target")) return;
    movePosition = position;
    hasMovePosition = true;
}

void RigidBody::TurnTo(const Quaternion& rotation) {
    moveRotation = physics_detail::SafeRotation(rotation);
    hasMoveRotation = true;
}

bool RigidBody::IsSleeping() const {
    return record && !kinematic && record->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (record && !kinematic) record->body->activate(true);
}

// The velocities are cleared first, so the body does not carry on with its old motion when it is
// woken.
void RigidBody::Sleep() {
    if (!record || kinematic) return;
    btRigidBody* b = record->body.get();
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::AddForce(const Vector3& force, PushKind mode) {
    if (CheckVector(force, "force")) AddCheckedForce(force, mode);
}

// Split from AddForce so that AddForceAt, which has already checked its input, does not check
// twice. Without a record the push is dropped, not saved for later as a velocity would be.
void RigidBody::AddCheckedForce(const Vector3& force, PushKind mode) {
    if (!record || kinematic || IsZero(force)) return;
    const float dt = Time::FixedDeltaTime();
    // For a force of 10, a mass of 2 and a step of 0.02, the velocity changes by 0.1 for Steady,
    // 0.2 for MassFree, 5 for Kick and 10 for SpeedKick.
    switch (mode) {
        case PushKind::Steady:
            pendingLinear += force * (dt / mass);
            break;
        case PushKind::MassFree:
            pendingLinear += force * dt;
            break;
        case PushKind::Kick:
            pendingLinear += force / mass;
            break;
        case PushKind::SpeedKick:
            pendingLinear += force;
            break;
    }
    record->body->activate(true);
}

void RigidBody::AddLocalForce(const Vector3& force, PushKind mode) {
    AddForce(GetTransform()->GetRotation() * force, mode);
}

void RigidBody::AddTorque(const Vector3& torque, PushKind mode) {
    AddTorqueTurned(torque, mode, nullptr);
}

// `rotation` lets a caller that has already read the transform pass its rotation on; null reads it
// here.
void RigidBody::AddTorqueTurned(const Vector3& torque, PushKind mode, const Quaternion* rotation) {
    if (!CheckVector(torque, "torque")) return;
    if (!record || kinematic || IsZero(torque)) return;
    world->impl->Flush();
    const float dt = Time::FixedDeltaTime();
    // Inverse inertia in world axes: R diag(1/I) R^T.
    const Quaternion r = rotation ? *rotation : GetTransform()->GetRotation();
    const Vector3 inertia = record->unitInertia * mass;
    // The inertia is a plain vector only in the body's own axes, so the torque is turned into
    // them, divided per axis and turned back. Unrotated, with inertia (2, 4, 4), a Kick of (0, 8,
    // 0) adds (0, 2, 0). MassFree and SpeedKick skip this and use the torque as given.
    const Vector3 local = Quat::Inverse(r) * torque;
    const Vector3 scaled{local.x / inertia.x, local.y / inertia.y, local.z / inertia.z};
    const Vector3 byInertia = r * scaled;
    switch (mode) {
        case PushKind::Steady:
            pendingAngular += byInertia * dt;
            break;
        case PushKind::MassFree:
            pendingAngular += torque * dt;
            break;
        case PushKind::Kick:
            pendingAngular += byInertia;
            break;
        case PushKind::SpeedKick:
            pendingAngular += torque;
            break;
    }
    record->body->activate(true);
}

void RigidBody::AddLocalTorque(const Vector3& torque, PushKind mode) {
    AddTorque(GetTransform()->GetRotation() * torque, mode);
}

void RigidBody::AddForceAt(const Vector3& force, const Vector3& position, PushKind mode) {
    // Both are checked before either half is applied, so a bad position cannot leave a push
    // without its turn.
    if (!CheckVector(force, "force") || !CheckVector(position, "position")) return;
    AddCheckedForce(force, mode);
    // Wheels push every body several times a step: the transform is read once for both halves.
    const Transform* t = GetTransform();
    const Quaternion r = t->GetRotation();
    const Vector3 center = t->GetPosition() + r * GetCenterOfMass();
    // The body gets the full force wherever it strikes, plus the turn from the arm: (0, 0, 10)
    // applied 2 units along x from the centre gives a torque of (0, -20, 0). A force in line with
    // the centre gives none.
    AddTorqueTurned(glm::cross(position - center, force), mode, &r);
}

void RigidBody::AddBlast(float force, const Vector3& position, float radius, float upwardsModifier,
                         PushKind mode) {
    if (!CheckNumber(force, Range::Any, "explosion force") ||
        !CheckNumber(radius, Range::Any, "explosion radius") ||
        !CheckNumber(upwardsModifier, Range::Any, "upwards modifier") ||
        !CheckVector(position, "explosion position"))
        return;
    const Vector3 com = GetWorldCenterOfMass();
    const float distance = glm::length(com - position);
    if (radius > 0 && distance > radius) return;
    // Fades linearly to nothing at the edge: with a radius of 10, a force of 100 pushes with 60 at
    // distance 4. A radius of zero or less means no limit and full strength at every distance.
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    // The modifier lowers the blast's origin for the direction only, which tilts the push upwards;
    // the falloff keeps the real distance.
    Vector3 dir = Vec3::Normalized(com - (position - Vec3::up * upwardsModifier));
    // A blast exactly at the centre of mass has no direction of its own, so it pushes straight up.
    if (IsZero(dir)) dir = Vec3::up;
    AddForce(dir * (force * falloff), mode);
}

void RigidBody::ReadFields(const FieldReader& fields) {
    using C = AxisLocks;
    using M = SweepMode;
    using I = PoseSmoothing;
    // Each current value serves as the default, so an absent field leaves the setting as it was.
    SetMass(fields.ReadFloat("mass", mass));
    SetDrag(fields.ReadFloat("drag", drag));
    SetAngularDrag(fields.ReadFloat("angularDrag", angularDrag));
    SetUseGravity(fields.ReadBool("useGravity", useGravity));
    SetKinematic(fields.ReadBool("kinematic", kinematic));
    SetMaxAngularVelocity(fields.ReadFloat("maxAngularVelocity", maxAngularVelocity));
    SetCollides(fields.ReadBool("collides", collidesFlag));
    // A number may combine flags; bits that are no flag are refused.
    const C freeze = fields.ReadEnum("constraints", constraints,
                                     {{"None", C::None},
                                      {"LockMoveX", C::LockMoveX},
                                      {"LockMoveY", C::LockMoveY},
                                      {"LockMoveZ", C::LockMoveZ},
                                      {"LockTurnX", C::LockTurnX},
                                      {"LockTurnY", C::LockTurnY},
                                      {"LockTurnZ", C::LockTurnZ},
                                      {"LockMove", C::LockMove},
                                      {"LockTurn", C::LockTurn},
                                      {"LockAll", C::LockAll}});
    // One unknown bit rejects the whole value, and the previous constraints stay in force.
    if ((static_cast<int>(freeze) & ~static_cast<int>(C::LockAll)) != 0)
        physics_detail::WarnUnknownValue(fields, "constraints", static_cast<int>(freeze));
    else
        SetConstraints(freeze);
    // Only a given value: an absent one would clear single rotation freezes read just above.
    if (fields.Has("turnLocked")) SetTurnLocked(fields.ReadBool("turnLocked", TurnLocked()));
    // Setting it stops it following the colliders, so only a given value is set.
    if (auto com = physics_detail::ReadOptionalVector3(fields, "centerOfMass")) SetCenterOfMass(*com);
    SetSweepMode(physics_detail::ReadKnownEnum(
        fields, "sweepMode", sweepMode,
        {{"Off", M::Off}, {"Static", M::Static}, {"Moving", M::Moving}, {"Predict", M::Predict}}));
    SetInterpolation(
        physics_detail::ReadKnownEnum(fields, "interpolation", interpolation,
                                      {{"None", I::None}, {"Blend", I::Blend}, {"Predict", I::Predict}}));
}

}  // namespace engine
