/*
 * Static helpers with no state of their own: they set or work out wheel torque, test the ground
 * under one wheel, and look up parents in the level runtime. DriveTorque only returns numbers; the
 * caller writes them to its colliders.
 */
#include "gameplay/cars/WheelSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/level/GameUtils.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/props/MapPropsMarkers.h"

void WheelSupport::Release(engine::WheelCollider* wheel, const engine::GripCurve& zero) {
    wheel->SetMotorTorque(0);
    wheel->SetBrakeTorque(0);
    wheel->SetForwardGrip(zero);
    wheel->SetSideGrip(zero);
}

WheelSupport::Torque WheelSupport::DriveTorque(const CarBase& car, float share) {
    const float vz = car.rigbody ? car.rigbody->GetVelocity().z : 0.0f;
    float limit = car.idlingDrive ? car.idleRPM : car.maxRPM();
    // Boost outranks idling for the limit.
    if (car.isAccelerating) limit = car.accelerateMaxRPM();
    // Each unit of the limit is worth 0.05 of z speed: a limit of 1000 is passed above 50. Above
    // it without idling, motor and brake both stay 0 and the car rolls on.
    const bool over = vz > limit * 0.05f;
    Torque t;
    if (!over)
        t.motor = car.isAccelerating ? car.accelerateMaxMotorTorque() * share
                                     : car.maxMotorTorque() * share * (car.idlingDrive ? 0.3f : 1.0f);
    if (over && car.idlingDrive) t.brake = car.maxBrakeTorque * 0.5f;
    return t;
}

bool WheelSupport::OnAccelerator(const engine::WheelCollider* wheel, MapPropsAccelerator*& strip,
                                 engine::Vector3& normal) {
    if (!wheel || !wheel->IsGrounded()) return false;
    engine::WheelContact hit;
    if (!wheel->GroundContact(hit) || !hit.collider) return false;
    engine::SceneObject* go = hit.collider->GetSceneObject();
    if (go->GetLayer() != GameUtils::LayerAcceleration) return false;
    normal = hit.normal;
    // The strip may be null with a true result, because the layer alone decides.
    strip = go->GetComponent<MapPropsAccelerator>();
    return true;
}

engine::Transform* WheelSupport::RuntimeTransform() {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    return runtime ? runtime->GetTransform() : nullptr;
}

engine::Transform* WheelSupport::DebrisRoot() {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    return runtime ? runtime->deadModelRoot.Get() : nullptr;
}
