#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBody;
namespace physics_detail {
enum class Range;
}

// Tire grip as a function of slip: rising in a straight line from 0 to the extremum, then in a
// straight line to the asymptote, flat beyond; values are multiples of the wheel's load and are
// scaled by `stiffness`. A stiffness of 0 means no grip at all.
struct GripCurve {
    float peakSlip = 0.4f;
    float peakGrip = 1.0f;
    float tailSlip = 0.8f;
    float tailGrip = 0.5f;
    float stiffness = 1.0f;

    // Grip for a slip of either sign (the magnitude, scaled by stiffness).
    float Evaluate(float slip) const;
    bool operator==(const GripCurve&) const = default;
};

// Suspension spring: force per metre of travel, damping per metre per second, and the rest point
// as a share of the suspension distance (0 fully compressed, 1 fully extended).
struct SpringSetting {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
};

// Where a grounded wheel touches.
struct WheelContact {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Vector3 forwardAxis{0, 0, 0};
    Vector3 sideAxis{0, 0, 0};
    float force = 0;     // suspension force pressing the wheel on the ground
    float rollSlip = 0;  // (wheel surface speed - ground speed) / the larger speed
    float sideSlip = 0;  // slip angle in radians, positive when sliding to the right
    Handle<Collider> collider;
};

// A wheel of our own on a ray cast along the object's down axis: spring and damper suspension,
// spin from motor torque, brake torque and damping, and forward and sideways tire friction. Each
// fixed step it pushes the rigidBody it belongs to at the contact point, the suspension along the
// ground's normal. The object's position plus `center` is the wheel centre at full compression; it
// hangs `maxTravel` lower when fully extended. Ground is every solid collider the wheel's
// layer meets, except its own body.
class WheelCollider final : public Component {
public:
    ~WheelCollider() override;

    float GetRadius() const { return radius; }
    void SetRadius(float value);
    float GetTravel() const { return maxTravel; }
    void SetTravel(float value);
    SpringSetting GetSuspension() const { return suspensionSetting; }
    void SetSuspension(const SpringSetting& value);
    float GetMass() const { return mass; }
    void SetMass(float value);
    float GetSpinDamping() const { return spinDamping; }
    void SetSpinDamping(float value);
    Vector3 GetCenter() const { return center; }
    void SetCenter(const Vector3& value);

    float GetMotorTorque() const { return motorTorque; }
    void SetMotorTorque(float value);
    float GetBrakeTorque() const { return brakeTorque; }
    void SetBrakeTorque(float value);
    float GetSteerAngle() const { return steerAngle; }  // degrees about the wheel's up axis
    void SetSteerAngle(float value);
    GripCurve GetForwardGrip() const { return forwardGrip; }
    void SetForwardGrip(const GripCurve& value);
    GripCurve GetSideGrip() const { return sideGrip; }
    void SetSideGrip(const GripCurve& value);

    bool IsGrounded() const { return grounded; }
    bool GroundContact(WheelContact& hit) const;
    // Wheel centre and rotation, spin and steering included.
    void GetPose(Vector3& position, Quaternion& rotation) const;
    float GetRpm() const;
    RigidBody* GetAttachedRigidBody() const;

    // Settings from a template; absent fields keep their values, refused ones are logged.
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsWorld;
    // One fixed step: suspension, spin and tire forces; `wheelsOnBody` counts the wheels sharing
    // the body, which share its weight.
    void Simulate(PhysicsWorld& world, RigidBody* body, int wheelsOnBody, float dt);
    void SetAirborne(float dt);
    // Spin for one step and the tire's longitudinal force on the ground (positive forward), for a
    // ground moving at `groundSpeed` along the wheel under `load`; `invBodyMass` is how readily
    // the body yields (0 for a body that does not).
    struct Spin {
        float force = 0;
        float slip = 0;
    };
    Spin SolveSpin(float groundSpeed, float load, float invBodyMass, float dt);
    // False, with a log line, for values a setter must refuse.
    bool Check(float value, physics_detail::Range range, const char* what) const;
    bool CheckCurve(const GripCurve& value, const char* what) const;

    float radius = 0.5f;
    float maxTravel = 0.3f;
    SpringSetting suspensionSetting;
    float mass = 20;
    float spinDamping = 0.25f;
    Vector3 center{0, 0, 0};
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;
    GripCurve forwardGrip;
    GripCurve sideGrip{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    bool grounded = false;
    WheelContact groundHit;
    float extension = 0.3f;     // current suspension extension, 0 at full compression
    float angularVelocity = 0;  // wheel spin, radians per second
    float spinAngle = 0;        // degrees
    PhysicsWorld* world = nullptr;
    int registrationId = 0;
};

}  // namespace engine
