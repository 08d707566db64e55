#pragma once

#include "engine/math/Math.h"

class MapPropsAccelerator;

// The wheel set of one car form: torque toward the car's speed limit, braking, grounding and
// boost-strip tests. The car always talks to the set of its current form.
class IWheels {
public:
    virtual ~IWheels() = default;

    // Visible wheels follow the colliders; with steer, the front wheels keep pointing down the road.
    virtual void SyncWheelModel(float frameTime, bool steer) = 0;
    // Skid lines of the player's car; force draws them whatever the sideways speed.
    virtual void PlayTireTrace(bool force) = 0;
    virtual bool IsFrontGrounded(bool needAll) const = 0;
    virtual bool IsFly() const = 0;
    // The first grounded wheel standing on a boost strip: its strip (none when the object carries
    // none) and the ground normal; normal is world up and strip none when there is no such wheel.
    virtual bool IsInAcceleratorProps(MapPropsAccelerator*& strip, engine::Vector3& normal) const = 0;
    // No motor, no brake and no grip on any wheel (loss of control).
    virtual void ZeroTorque() = 0;
    virtual void Brake() = 0;
    // Motor and brake torque toward the car's current speed limit.
    virtual void AdjustRPM() = 0;
    virtual void SetActive(bool active) = 0;
    // The wheel models fly off as debris.
    virtual void Death() = 0;
    virtual bool AllGround() const = 0;
};
