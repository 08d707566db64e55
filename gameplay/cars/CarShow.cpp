/*
 * Runs a display car that switches between car and robot form by itself. Init schedules the first
 * change after 3.5 seconds, and RandomTransform schedules each following one 8 seconds later.
 */
#include "gameplay/cars/CarShow.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "foundation/timing/TweenTimers.h"

bool CarShow::Init() {
    isShowCase = true;
    if (!CarBase::Init()) return false;
    if (rigbody) rigbody->SetKinematic(false);
    if (robotAnimator) robotAnimator->SetSpeed(1);
    // The timer holds a handle, not a raw pointer, so a late callback does nothing once the car is
    // gone.
    const engine::Handle<CarShow> self(this);
    TweenTimers::delayedCall(GetSceneObject(), 3.5f, [self] {
        if (CarShow* car = self.Get()) car->RandomTransform();
    });
    return true;
}

void CarShow::RandomTransform() {
    // Dropping the pending timer first keeps a direct call from starting a second chain.
    TweenTimers::cancel(GetSceneObject());
    if (isRobot)
        TransformToCar(false);
    else
        TransformToRobot(false);
    const engine::Handle<CarShow> self(this);
    TweenTimers::delayedCall(GetSceneObject(), 8, [self] {
        if (CarShow* car = self.Get()) car->RandomTransform();
    });
}

void CarShow::Update() {
    if (carWheels) carWheels->SyncWheelModel(engine::Time::DeltaTime(), false);
}

void CarShow::OnTornDown() {
    CarBase::OnTornDown();
    if (particleTraceNode) engine::Object::Destroy(particleTraceNode->GetSceneObject());
}
