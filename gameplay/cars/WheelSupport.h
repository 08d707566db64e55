#pragma once

#include "engine/math/Math.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
class Transform;
}
class CarBase;
class MapPropsAccelerator;

// What the car and robot wheel sets share: the torque rule, the strip test and where skid lines
// and flying wheels go.
class WheelSupport {
public:
    struct Torque {
        float motor = 0;
        float brake = 0;
    };

    static engine::GripCurve ZeroCurve() { return {0, 0, 0, 0, 0}; }
    // No motor, no brake, no grip.
    static void Release(engine::WheelCollider* wheel, const engine::GripCurve& zero);
    // Torque of a driven wheel of a driving car: none above the limit (and half brake when idling),
    // else boost, or normal torque (30 % when idling), times `share`.
    static Torque DriveTorque(const CarBase& car, float share);
    // A grounded wheel whose ground is on the boost-strip layer: its strip and the hit normal.
    static bool OnAccelerator(const engine::WheelCollider* wheel, MapPropsAccelerator*& strip,
                              engine::Vector3& normal);
    // The level runtime's object, or none (the scene root) without a runtime.
    static engine::Transform* RuntimeTransform();
    // The runtime's debris root, or none (the scene root) without a runtime.
    static engine::Transform* DebrisRoot();
};
