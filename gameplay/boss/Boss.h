#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "foundation/design_tables/DesignTables.h"
#include "gameplay/actors/Actor.h"

// The one enemy of the boss fight: it holds a set distance ahead of the player's car, drifts after
// the player's lane, fires timed volleys from named points of its model and ends the level as a win
// when its hit points run out. Boss1 and Boss2 choose the attacks.
class Boss : public Actor {
public:
    // Sideways speed per metre of lane error, and the most of the error one frame may close: the
    // follow must stay damped at any frame time.
    static constexpr float FollowGain = 4.0f;
    static constexpr float MaxFollowStep = 0.5f;

    float followTargetX = 0;
    float followLerp = 0;
    engine::Vector3 velocity{0, 0, 0};
    const bossItem* cfg = nullptr;
    engine::Handle<engine::Animator> animator;
    int aniTurnValueId = 0;
    int useSkillCount = 0;
    engine::Handle<engine::Transform> particleFollowNode;
    int state = 0;  // 0 running, N during attack N
    std::vector<engine::Handle<engine::Transform>> attack1FireNode;
    std::vector<engine::Handle<engine::Transform>> attack2FireNode;
    bool canUseSkill = false;
    float startAddTime = 0;

    void SubHP(float value) override;
    bool CanSubHp() const override;
    void Death(int reason) override;

    // The row's model under the level with the boss kind of its class id, joined to the level's
    // combatants and set up; none (the bare model stays) for an unknown class id.
    static Boss* Spawn(const bossItem* row);

    virtual void Init(const bossItem* row);
    // One frame of following and attack choice; Update passes the frame time.
    virtual void Tick(float dt);
    virtual void SetRun();
    virtual void UseAttack1();
    virtual void UseAttack2();

    bool CanUseSkill() const;
    // The sideways speed that closes part of the lane error without overshooting at frame time dt.
    static float FollowSpeedX(float error, float dt);

    void FireSaoSheBullet(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                          const BulletItem* bulletCfg);
    void fireLineBullet(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                        const BulletItem* bulletCfg, bool towardsTarget);
    void FireOneTrigger(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                        const BulletItem* bulletCfg, bool towardsTarget);
    void FireGrenade(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                     const BulletItem* bulletCfg, bool towardsTarget);

    void Update() override;

protected:
    // The Boss step shared by both kinds.
    void Follow(float dt);

private:
    struct AttackColumns {
        bool wudi;
        const std::string* aniName;
        float speed;
        bool towardsTarget;
        float totalTime;
        const std::vector<std::int32_t>* bulletIds;
        const std::vector<float>* delays;
        std::vector<engine::Handle<engine::Transform>>* fireNodes;
    };
    AttackColumns Attack(int n);
    void UseAttack(int n);
    void Shot(int n, std::size_t i);
    // Copies the projectile's model under the level with its life, boss and trail frame set.
    engine::SceneObject* Launch(const BulletItem* bulletCfg, engine::Transform* startTrasn);
    void FillFireNodes(const std::vector<std::string>& names,
                       std::vector<engine::Handle<engine::Transform>>& out);

    engine::Vector3 strafeAim{0, 0, 0};  // shared by the shots of one attack
};
