#include "gameplay/attachments/CarPropsHpBar.h"

#include <algorithm>
#include <optional>

#include "engine/core/ComponentCast.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/tween/Tweens.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/cars/CarBase.h"

namespace {
constexpr float ShowTime = 3;
constexpr float SlideTime = 0.3f;
}  // namespace

void CarPropsHpBar::ReadFields(const engine::FieldReader& fields) {
    fields.ReadRef("bar", bar);
    alwaysShow = fields.ReadBool("alwaysShow", alwaysShow);
}

void CarPropsHpBar::Start() {
    CarProps::Start();
    engine::Transform* b = bar.Get();
    if (!b) return;
    if (!alwaysShow) b->GetSceneObject()->SetActive(false);
    if (b->ChildCount() == 0) return;
    if (auto* renderer = b->GetChild(0)->GetSceneObject()->GetComponent<engine::Renderer>()) {
        const bool host = car && car->isHost;
        renderer->GetMaterial()->SetColor("_TintColor",
                                          host ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
    }
}

void CarPropsHpBar::UpdateBar(float v) {
    if (bar) bar->SetLocalScale({v, 1, 1});
}

void CarPropsHpBar::Hide() {
    if (bar && !alwaysShow) bar->GetSceneObject()->SetActive(false);
}

void CarPropsHpBar::OnGetHurt(float damage) {
    (void)damage;
    engine::Transform* b = bar.Get();
    Actor* actor = car.Get();
    if (!b || !actor) return;
    engine::SceneObject* obj = b->GetSceneObject();
    UpdateBar(targetScale);
    TweenTimers::cancel(obj);
    obj->SetActive(true);
    TweenTimers::delayedCall(obj, ShowTime, [this] { Hide(); });
    const float maxHp = actor->maxHP();
    targetScale = std::clamp(maxHp != 0 ? actor->hp() / maxHp : 0.0f, 0.0f, 1.0f);
    engine::Tweens::Float(obj, b->GetLocalScale().x, targetScale, SlideTime,
                          [this](const float& v) { UpdateBar(v); });
}

void CarPropsHpBar::Update() {
    engine::Transform* b = bar.Get();
    if (!b) return;
    Actor* actor = car.Get();
    std::optional<engine::Vector3> over;
    if (const auto* c = actor ? engine::ComponentCast::To<CarBase>(actor) : nullptr) {
        over = c->GetTransform()->GetPosition() + engine::Vector3(0, c->isRobot ? 3.5f : 2.5f, 0);
    } else if (actor) {
        // The only other combatant is the boss, which this library cannot name (it builds above
        // the race): its bar hangs over the point weapons aim at, when its model has one.
        const engine::Transform* point = actor->bulletHitPoint();
        if (point && point != actor->GetTransform()) over = point->GetPosition() + engine::Vector3(0, 5, 0);
    }
    // While the combatant stands and nothing moved the bar or its parents since it was last
    // placed, placing it again would write the same pose.
    if (placed && over == placedAt && b->ChangeVersion() == placedVersion) return;
    // Faces the camera behind the cars.
    static const engine::Quaternion facing = engine::Quat::Facing(engine::Vec3::back, engine::Vec3::up);
    if (over) b->SetPosition(*over);
    b->SetRotation(facing);
    placed = true;
    placedAt = over;
    placedVersion = b->ChangeVersion();
}
