#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/cars/IWheels.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine
class CarBase;

// The car form's wheels: up to six colliders with visible models, the two rearmost of them driven.
// The drive wheels grip forward only; sideways movement is the car's own steering.
class CarWheels final : public IWheels {
public:
    static constexpr int maxWheelCount = 6;

    explicit CarWheels(CarBase* car);
    ~CarWheels() override;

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
    std::array<engine::Handle<engine::WheelCollider>, maxWheelCount> wheelColliderArray;
    std::array<engine::Handle<engine::WheelCollider>, 2> driveColliderArray;
    std::array<engine::Handle<engine::Transform>, maxWheelCount> wheelModelTransArray;
    std::array<float, maxWheelCount> wheelOffsetAngle{};  // steering angle per model, degrees
    std::array<engine::Handle<engine::LineRenderer>, maxWheelCount> mTireTraces;  // open skid lines
    float driveAverageFactor = 1;  // share of the motor torque per drive wheel
    engine::GripCurve srcFrowardFrictionCurve;
    engine::GripCurve srcSidewaysFrictionCurve;
    engine::GripCurve zeroFrictionCurve;
    float wheelModelZOffset = 0;  // the body's local z at set-up, taken off the models' positions
};
