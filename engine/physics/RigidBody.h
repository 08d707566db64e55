#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
class PoseSync;
class Stepper;
enum class Range;
}  // namespace physics_detail

// How AddForce and its relatives change the velocity at the next fixed step: Steady and MassFree
// act over the step (Steady divided by mass), Kick and SpeedKick at once (Kick divided by mass).
enum class PushKind { Steady, MassFree, Kick, SpeedKick };

// Axes a body may not move along or turn about, in world axes.
enum class AxisLocks : int {
    None = 0,
    LockMoveX = 2,
    LockMoveY = 4,
    LockMoveZ = 8,
    LockTurnX = 16,
    LockTurnY = 32,
    LockTurnZ = 64,
    LockMove = 14,
    LockTurn = 112,
    LockAll = 126,
};
constexpr AxisLocks operator|(AxisLocks a, AxisLocks b) {
    return static_cast<AxisLocks>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr AxisLocks operator&(AxisLocks a, AxisLocks b) {
    return static_cast<AxisLocks>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasLock(AxisLocks set, AxisLocks flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Discrete tests overlaps at the end of each step only; the continuous modes also sweep the
// body's motion, so a fast body does not pass through thin colliders.
enum class SweepMode { Off, Static, Moving, Predict };

// Kept for the game's settings; every body is shown at its last step's pose.
enum class PoseSmoothing { None, Blend, Predict };

// A body moved by the physics step (or, when kinematic, by its transform and GlideTo), with
// the colliders on its object and its children as its shape.
class RigidBody final : public Component {
public:
    ~RigidBody() override;

    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 GetAngularVelocity() const;  // radians per second, world axes
    // Capped at the maximum angular velocity from the next step on.
    void SetAngularVelocity(const Vector3& value);
    // Velocity of the body at a world point, turning included.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    float GetMass() const { return mass; }
    void SetMass(float value);
    float GetDrag() const { return drag; }
    void SetDrag(float value);
    float GetAngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool GetUseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    float GetMaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float value);
    bool Collides() const { return collidesFlag; }
    void SetCollides(bool value);
    AxisLocks GetConstraints() const { return constraints; }
    void SetConstraints(AxisLocks value);
    bool TurnLocked() const { return HasLock(constraints, AxisLocks::LockTurn); }
    void SetTurnLocked(bool value);
    SweepMode GetSweepMode() const { return sweepMode; }
    void SetSweepMode(SweepMode value);
    PoseSmoothing GetInterpolation() const { return interpolation; }
    void SetInterpolation(PoseSmoothing value) { interpolation = value; }

    // Centre of mass in the body's local axes (unscaled, relative to its position). It follows the
    // colliders until it is set; ResetCenterOfMass returns to that.
    Vector3 GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3& value);
    void ResetCenterOfMass();
    Vector3 GetWorldCenterOfMass() const;
    // Diagonal of the inertia tensor about the centre of mass, in the body's local axes.
    Vector3 GetInertiaTensor() const;

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& value);  // a teleport
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& value);  // a teleport
    // Kinematic bodies travel to the target during the next step, pushing what they meet; other
    // bodies are placed there.
    void GlideTo(const Vector3& position);
    void TurnTo(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void AddForce(const Vector3& force, PushKind mode = PushKind::Steady);
    void AddLocalForce(const Vector3& force, PushKind mode = PushKind::Steady);
    void AddTorque(const Vector3& torque, PushKind mode = PushKind::Steady);
    void AddLocalTorque(const Vector3& torque, PushKind mode = PushKind::Steady);
    void AddForceAt(const Vector3& force, const Vector3& position, PushKind mode = PushKind::Steady);
    // A push away from `position` that falls off linearly to nothing at `radius` (no fall-off for
    // a radius of 0); `upwardsModifier` moves the centre down so the push lifts.
    void AddBlast(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                  PushKind mode = PushKind::Steady);

    // Settings from a template; absent fields keep their values, refused ones are logged.
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // AddForce for a force already found finite: wheels push several times a step.
    void AddCheckedForce(const Vector3& force, PushKind mode);
    // AddTorque, given the transform's world rotation when the caller has read it (or none).
    void AddTorqueTurned(const Vector3& torque, PushKind mode, const Quaternion* rotation);
    friend class PhysicsWorld;
    // They hand the moves and velocity changes asked for to the simulation.
    friend class physics_detail::PoseSync;
    friend class physics_detail::Stepper;
    bool Registered() const { return record != nullptr; }
    void MarkChanged(int what);
    // False, with a log line, for values a setter must refuse.
    bool CheckVector(const Vector3& value, const char* what) const;
    bool CheckNumber(float value, physics_detail::Range range, const char* what) const;

    bool kinematic = false;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    float maxAngularVelocity = 7;
    bool collidesFlag = true;
    AxisLocks constraints = AxisLocks::None;
    SweepMode sweepMode = SweepMode::Off;
    PoseSmoothing interpolation = PoseSmoothing::None;
    bool centerOfMassSet = false;
    Vector3 centerOfMass{0, 0, 0};

    // Velocities kept while the body is not in a world.
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};
    // Velocity changes gathered for the next step.
    Vector3 pendingLinear{0, 0, 0};
    Vector3 pendingAngular{0, 0, 0};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};

    PhysicsWorld* world = nullptr;
    physics_detail::BodyRecord* record = nullptr;
};

}  // namespace engine
