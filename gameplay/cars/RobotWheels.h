/*
 * Declares the wheel set for a car in robot form. The car pointer is raw and not owned, so the car
 * must outlive this object.
 */
#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/cars/IWheels.h"

namespace engine {
class Transform;
}
class CarBase;

// The robot form's two hidden wheels under its feet; both are driven.
class RobotWheels final : public IWheels {
public:
    explicit RobotWheels(CarBase* car);

    void SyncWheelModel(float frameTime, bool steer) override;
    void PlayTireTrace(bool force) override;
    bool IsFrontGrounded(bool needAll) const override;
    bool IsFly() const override;
    bool IsInAcceleratorProps(MapPropsAccelerator*& strip, engine::Vector3& normal) const override;
    void ZeroTorque() override;
    void Brake() override;
    void AdjustRPM() override;
    void SetActive(bool active) override;
    void Death() override;
    bool AllGround() const override;

    CarBase* car = nullptr;
    std::array<engine::Handle<engine::WheelCollider>, 2> wheelColliderArray;
    std::array<engine::Handle<engine::Transform>, 2> wheelModelTransArray;  // the robot shows no wheels
    // The left wheel's own forward grip with its stiffness set to 8; AdjustRPM writes it to both
    // wheels.
    engine::GripCurve srcFrowardFrictionCurve;
    // Starts as a zero curve, so the robot's wheels give no sideways grip.
    engine::GripCurve srcSidewaysFrictionCurve;
    engine::GripCurve zeroFrictionCurve;
    float wheelModelZOffset = 0;
};
