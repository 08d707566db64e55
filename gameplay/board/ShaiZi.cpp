/*
 * Throws a physical die and turns the pose it comes to rest in into a move on the board. Use puts
 * the board scene into the UseShaiZi state, without which Update does nothing, then gives the body
 * a random pose and push. Once the body has slept long enough, Update takes the number from
 * TopFace, hands it to the scene, reports the candy and destroys the die.
 */
#include "gameplay/board/ShaiZi.h"

#include <charconv>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/util/TransformExtension.h"
#include "gameplay/board/DaFuWengScene.h"
#include "ui/framework/UIManager.h"

void ShaiZi::Wake() {
    rigid = GetSceneObject()->GetComponent<engine::RigidBody>();
}

void ShaiZi::Use() {
    if (DaFuWengScene* scene = DaFuWengScene::Singleton()) scene->SetState(DaFuWengState::UseShaiZi);
    engine::Transform* t = GetTransform();
    t->SetLocalPosition({0, 0, 0});  // at the dice scene's origin, wherever that scene stands
    TransformExtension::rotateX(t, static_cast<float>(engine::Random::Between(-180, 180)));
    TransformExtension::rotateY(t, static_cast<float>(engine::Random::Between(-180, 180)));
    TransformExtension::rotateZ(t, static_cast<float>(engine::Random::Between(-180, 180)));
    engine::RigidBody* body = rigid.Get();
    if (!body) {
        engine::Log::Error("ShaiZi: 骰子没有刚体: " + GetSceneObject()->GetName());
        return;
    }
    // The upward speed is fixed, while the forward speed lies between 4.2 and 6, since the draw
    // from 3.5 to 5 is scaled by 1.2.
    body->SetVelocity({0, 6, engine::Random::Between(3.5f, 5.0f) * 1.2f});
    body->SetAngularVelocity({static_cast<float>(engine::Random::Between(-90, 90)),
                              static_cast<float>(engine::Random::Between(-90, 90)),
                              static_cast<float>(engine::Random::Between(-90, 90))});
    body->SetMaxAngularVelocity(23);
}

int ShaiZi::TopFace(const engine::Transform* die) {
    const engine::Transform* top = nullptr;
    for (int i = 0; i < die->ChildCount(); ++i) {
        const engine::Transform* face = die->GetChild(i);
        // Heights are compared in world space, because the local positions of the faces stay the
        // same however the die lies. On a tie the earlier child wins.
        if (!top || face->GetPosition().y > top->GetPosition().y) top = face;
    }
    if (!top) return 0;
    const std::string& name = top->GetSceneObject()->GetName();
    int count = 0;
    // The whole name has to be a number: "6" gives 6, while "6a" stops before the end of the name
    // and gives 0.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), count);
    return error == std::errc() && end == name.data() + name.size() ? count : 0;
}

void ShaiZi::Update() {
    DaFuWengScene* scene = DaFuWengScene::Singleton();
    engine::RigidBody* body = rigid.Get();
    if (!scene || scene->GetState() != DaFuWengState::UseShaiZi || !body || !body->IsSleeping()) return;
    // Starting from 10, ten sleeping frames are let pass and the eleventh reads the face. A body
    // that wakes again pauses the count but does not reset it.
    if (sleepFrameCount-- > 0) return;
    const int count = TopFace(GetTransform());
    if (count > 0) {
        scene->HostMoveGrid(count);
    } else {
        // A model without readable faces: the throw ends where it began, and the cell the robot
        // stands on does not run its event (and pay) a second time.
        engine::Log::Error("ShaiZi: 骰子的面没有点数: " + GetSceneObject()->GetName());
        scene->TriggerEventEnd();
    }
    // The screen position is taken from the die's transform, so it has to be read before the die
    // is destroyed below.
    engine::Camera* camera = scene->saiziSceneCamera.Get();
    const engine::Vector3 at =
        camera ? camera->WorldToPixel(GetTransform()->GetPosition()) : engine::Vector3{0, 0, 0};
    const AnythingItem* candy = ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::CandyPerThrow);
    UIManager::Singleton().SendMessage("DaFuWengMainWindow", 1,
                                       std::pair<int, engine::Vector3>(candy ? candy->intValue() : 0, at));
    engine::Object::Destroy(GetSceneObject());
}
