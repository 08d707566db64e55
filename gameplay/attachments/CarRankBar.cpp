/*
 * Writes the car's rank into a text object on each rank event, and every frame places the number
 * above the car and turns it to the camera. The height is added before the curve conversion, so
 * the raised point itself is mapped to the curved road.
 */
#include "gameplay/attachments/CarRankBar.h"

#include <string>

#include "engine/anim/TextMesh.h"
#include "engine/scene/FieldReader.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/level/LevelRuntime.h"

void CarRankBar::ReadFields(const engine::FieldReader& fields) {
    fields.ReadRef("textObj", textObj);
}

void CarRankBar::OnRank() {
    if (textObj && car) textObj->SetText(std::to_string(car->rank()));
}

void CarRankBar::Update() {
    const Actor* actor = car.Get();
    if (!actor) return;
    const engine::Vector3 pos =
        actor->GetTransform()->GetPosition() + engine::Vector3(0, actor->isRobot ? 4.5f : 3.2f, 0);
    LevelRuntime* level = LevelRuntime::Singleton();
    GetTransform()->SetPosition(level ? level->ConvertToCurvePos(pos) : pos);
    FollowCamera* camera = FollowCamera::Singleton();
    if (camera && camera->cameraTransform) GetTransform()->LookAt(camera->cameraTransform->GetPosition());
}
