/*
 * Drives and tests the robot form's two wheel colliders, which it finds by object name under the
 * car. The constructor keeps two working grip curves and a zero one; ZeroTorque puts the zero
 * curve on the wheels and AdjustRPM puts the working curves back. The torque and boost-strip rules
 * come from WheelSupport. Either collider may be missing, so the loops pass over an empty handle.
 */
#include "gameplay/cars/RobotWheels.h"

#include "engine/core/SceneObject.h"
#include "foundation/assets/ResHelper.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/cars/WheelSupport.h"
#include "gameplay/level/GameUtils.h"

RobotWheels::RobotWheels(CarBase* owner) : car(owner) {
    engine::SceneObject* root = car->GetSceneObject();
    const char* names[2] = {"robot_wheel_collider_l", "robot_wheel_collider_r"};
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* go = ResHelper::FindObjectByNameInAllChildren(root, names[i])) {
            wheelColliderArray[i] = go->GetComponent<engine::WheelCollider>();
            go->SetLayer(GameUtils::LayerWheel);
        }
    zeroFrictionCurve = WheelSupport::ZeroCurve();
    // A robot without its left wheel takes the platform's default grip.
    if (wheelColliderArray[0]) srcFrowardFrictionCurve = wheelColliderArray[0]->GetForwardGrip();
    // Set outside the check above, so the stiffness is 8 with or without a left wheel.
    srcFrowardFrictionCurve.stiffness = 8;
    srcSidewaysFrictionCurve = WheelSupport::ZeroCurve();
}

void RobotWheels::SyncWheelModel(float, bool) {}

void RobotWheels::PlayTireTrace(bool) {}

// One grounded wheel is enough; needAll is ignored here.
bool RobotWheels::IsFrontGrounded(bool) const {
    for (const auto& w : wheelColliderArray)
        if (w && w->IsGrounded()) return true;
    return false;
}

bool RobotWheels::IsFly() const {
    return !IsFrontGrounded(false);
}

bool RobotWheels::IsInAcceleratorProps(MapPropsAccelerator*& strip, engine::Vector3& normal) const {
    // OnAccelerator leaves both outputs alone when it returns false, so the no-strip answer has to
    // be set before the loop.
    strip = nullptr;
    normal = engine::Vec3::up;
    for (const auto& w : wheelColliderArray)
        if (WheelSupport::OnAccelerator(w.Get(), strip, normal)) return true;
    return false;
}

void RobotWheels::ZeroTorque() {
    for (const auto& handle : wheelColliderArray)
        if (engine::WheelCollider* w = handle.Get()) WheelSupport::Release(w, zeroFrictionCurve);
}

void RobotWheels::Brake() {
    for (const auto& handle : wheelColliderArray)
        if (engine::WheelCollider* w = handle.Get()) {
            w->SetBrakeTorque(car->maxBrakeTorque * 0.5f);
            w->SetMotorTorque(0);
        }
}

void RobotWheels::AdjustRPM() {
    // A share of 1 gives each wheel the full motor torque instead of splitting it.
    const WheelSupport::Torque t = WheelSupport::DriveTorque(*car, 1);
    for (const auto& handle : wheelColliderArray) {
        engine::WheelCollider* w = handle.Get();
        if (!w) continue;
        w->SetForwardGrip(srcFrowardFrictionCurve);
        w->SetSideGrip(srcSidewaysFrictionCurve);
        if (car->drive) {
            w->SetSpinDamping(2);
            w->SetMotorTorque(t.motor);
            w->SetBrakeTorque(t.brake);
        } else {
            // With drive off the wheels brake at a fifth of the maximum, gentler than the half
            // used by Brake.
            w->SetBrakeTorque(car->maxBrakeTorque * 0.2f);
            w->SetMotorTorque(0);
        }
    }
}

void RobotWheels::SetActive(bool active) {
    for (const auto& w : wheelColliderArray)
        if (w) w->GetSceneObject()->SetActive(active);
}

void RobotWheels::Death() {}

// A missing wheel does not count as airborne.
bool RobotWheels::AllGround() const {
    for (const auto& w : wheelColliderArray)
        if (w && !w->IsGrounded()) return false;
    return true;
}
