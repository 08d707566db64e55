/*
 * Sets up a car as a shrunken kinematic robot with a power bar above it. Init builds the bar and
 * fills it through SetZhanLi, and Update keeps the wheel models moving and the bar facing one way.
 */
#include "gameplay/cars/CarDaFuWeng.h"

#include <string>

#include "engine/anim/TextMesh.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"

bool CarDaFuWeng::Init() {
    isShowCase = false;
    if (!CarBase::Init()) return false;
    if (rigbody) rigbody->SetKinematic(true);
    if (robotAnimator) robotAnimator->SetSpeed(1);
    TransformToRobotDirect();
    engine::Transform* own = GetTransform();
    own->SetLocalScale({0.33f, 0.33f, 0.33f});
    own->SetEulerAngles({0, 160, 0});
    if (engine::SceneObject* bar = ResHelper::Instantiate("Entities/Other/DaFuWengBar", own)) {
        // The offset is added in world space, so the car's 0.33 scale doesn't shrink it.
        bar->GetTransform()->SetPosition(own->GetPosition() + engine::Vector3(0, 1.7f, 0));
        zhanliBar = bar->GetTransform();
    }
    SetZhanLi(static_cast<int>(GetPowerValue()));
    return true;
}

void CarDaFuWeng::SetZhanLi(int value) {
    zhanliValue = value;
    // The value is stored before this check, so it is right even without a bar.
    if (!zhanliBar) return;
    if (engine::Transform* text = zhanliBar->Find("text"))
        if (auto* mesh = text->GetSceneObject()->GetComponent<engine::TextMesh>())
            mesh->SetText(std::to_string(value));
}

void CarDaFuWeng::Update() {
    if (carWheels) carWheels->SyncWheelModel(engine::Time::DeltaTime(), false);
    // The bar is a child of the car, which is turned by 160 degrees, so its direction is set in
    // world space.
    if (zhanliBar) zhanliBar->SetForward(engine::Vec3::forward);
}

void CarDaFuWeng::Death(int) {
    if (dead) return;
    dead = true;
    engine::Object::Destroy(GetSceneObject());
}

void CarDaFuWeng::OnTornDown() {
    CarBase::OnTornDown();
    if (particleTraceNode) engine::Object::Destroy(particleTraceNode->GetSceneObject());
}
