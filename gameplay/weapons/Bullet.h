#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ICollisionListener.h"
#include "foundation/design_tables/DesignTables.h"

class Actor;
class Weapon;

// One shot of a ranged weapon: a straight tweened flight, a homing spiral, a physical grenade or a
// beam that stretches to its target. It hurts the first actor of the other side it touches (the
// beam: its target at each interval) and dies at the end of its life at the latest.
class Bullet : public engine::Behaviour, public engine::ICollisionListener {
public:
    engine::Handle<Weapon> weapon;
    const BulletItem* cfg = nullptr;
    const WeaponItem* weaponCfg = nullptr;
    const WeaponLevelItem* weaponLevelCfg = nullptr;
    bool isHost = false;  // the projectile's side
    engine::Vector3 moveVec{0, 0, 0};
    bool isRobot = false;
    float hurtAdd = 0;
    engine::Handle<engine::Transform> initTarget;
    engine::Handle<engine::Transform> bulletParent;
    engine::Vector3 targetPos{0, 0, 0};
    float trackRotateAngle = 0;
    engine::Handle<engine::Transform> bulletFollowTarget;
    engine::Vector3 traceVel{0, 0, 0};
    engine::Vector3 traceBulletOldPos{0, 0, 0};
    bool isShowCase = false;
    float traceShakeSpeed = 200;
    engine::Handle<engine::SceneObject> fireEft;
    engine::Handle<engine::SceneObject> lineBulletHitEft;
    bool isDestroy = false;
    float traceOffsetDistance = 0;
    float traceOffsetDistanceLerpTime = 0;

    void Init(const BulletItem* cfg, Weapon* weapon, const engine::Vector3& aim, bool isRobot, float hurtAdd,
              engine::Transform* fireNode, engine::SceneObject* fireEft);
    void Hurt(Actor* target);
    void DestroyBullet();
    void UpdateTraceFollowTargetPos();

    void Update() override;
    void OnZoneEnter(engine::Collider* other) override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnTornDown() override;

private:
    void InitStraight(const engine::Vector3& aim, const engine::Vector3& carVel);
    bool InitTrace(const engine::Vector3& carVel);
    void InitGrenade(const engine::Vector3& aim, const engine::Vector3& carVel);
    void InitLine(engine::Transform* fireNode);
    void UpdateTrace(float dt);
    void UpdateLine();
    void LineHit();
    BulletType Type() const;

    engine::Handle<Actor> firingCar;  // the weapon's car, for the kill reward
};
