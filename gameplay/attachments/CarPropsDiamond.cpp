/*
 * On a car's death, spawns diamond copies around it, lets each wait a moment, then sends it along
 * a curved path to the player's car. OnDead starts the copies and Fly takes over each one when its
 * delay ends. The reward is credited inside OnDead, so it does not depend on a copy being created
 * or arriving.
 */
#include "gameplay/attachments/CarPropsDiamond.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"
#include "engine/tween/Tweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/LevelSet.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/level/LevelRuntime.h"

namespace {
constexpr int MaxFlying = 25;
constexpr float FlyTime = 0.5f;
constexpr int LandSound = 1007;

void Fly(engine::SceneObject* copy) {
    LevelRuntime* level = LevelRuntime::Singleton();
    Actor* host = level ? level->HostActor() : nullptr;
    if (!host) {
        engine::Object::Destroy(copy);
        return;
    }
    engine::Transform* t = copy->GetTransform();
    // Parenting to the player's car makes the local path below follow the car while it drives on.
    t->SetParent(host->GetTransform(), true);
    const engine::Vector3 start = t->GetLocalPosition();
    const engine::Vector3 end{0, 1.3f + engine::Random::Between(-0.4f, 0.7f), 0};
    const engine::Vector3 second =
        engine::Vec3::Lerp(start, end, 0.6f) +
        engine::Vector3(engine::Random::Between(-5.0f, 5.0f), engine::Random::Between(0.0f, 2.0f), 0);
    engine::PathOptions options;
    options.local = true;
    options.orientToPath = true;
    engine::Tweens::Path(t, {second, end, end}, FlyTime, options).OnComplete([] {
        ResHelper::PlaySound(LandSound);
    });
    engine::Object::Destroy(copy, FlyTime);
}
}  // namespace

void CarPropsDiamond::ReadFields(const engine::FieldReader& fields) {
    count = fields.ReadInt("count", count);
    eftDiamondPath = fields.ReadString("eftDiamondPath", eftDiamondPath);
}

void CarPropsDiamond::OnDead() {
    LevelRuntime* level = LevelRuntime::Singleton();
    if (!level || !level->HostActor()) return;
    // The player's own death: the host is still set while its death is announced, and nothing may
    // fly to it or be credited to it.
    if (car && car->isHost) return;
    const engine::Vector3 origin = GetTransform()->GetPosition();
    for (int i = 0; i < std::min(count, MaxFlying); ++i) {
        engine::SceneObject* copy = ResHelper::Instantiate(eftDiamondPath, level->GetTransform());
        if (!copy) break;
        copy->GetTransform()->SetPosition(origin + engine::Vector3(engine::Random::Between(-4.0f, 4.0f),
                                                                   engine::Random::Between(0.0f, 2.0f), 0));
        engine::Handle<engine::SceneObject> handle(copy);
        // Staggers the departures: with count 10 the last copy leaves after 0.7 + 0.02 * 9 = 0.88
        // s. The handle covers a copy destroyed during that wait.
        TweenTimers::delayedCall(copy, 0.7f + 0.02f * static_cast<float>(i), [handle] {
            if (handle) Fly(handle.Get());
        });
    }
    // Credits the full count, not the number flown: with count 40, 25 copies fly and 40 are added.
    if (level->levelCfg && level->levelCfg->type() == LevelType::DiamondReward)
        level->statistics->curLevelGetDiamond += count;
    else
        Archive::AddDiamond(count);
}
