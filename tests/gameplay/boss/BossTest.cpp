#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/events/EventID.h"
#include "gameplay/boss/Boss.h"
#include "gameplay/boss/Boss2.h"
#include "gameplay/boss/BossLineBullet.h"
#include "gameplay/boss/BossOneTriggerBullet.h"
#include "gameplay/boss/BossSaoSheBullet.h"
#include "gameplay/boss/Grenade.h"
#include "tests/gameplay/weapons/WeaponFixture.h"

namespace boss_test {
namespace {

using weapons_test::Dummy;

constexpr int StraightShot = 4101;
constexpr int BombShot = 4102;
constexpr int ShockwaveShot = 4103;
constexpr int StrafeShot = 4104;

class BossTest : public weapons_test::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        host = Host();
    }

    const bossItem* Row(int id) const { return ConfigsManager::Instance().bossSet.GetItem(id); }
    static const BulletItem* Shot(int id) { return ConfigsManager::Instance().BulletSet.GetItem(id); }

    // The row's boss where the boss scene puts it: its keep distance ahead of the player's car.
    Boss* Spawn(int rowId) {
        Boss* boss = Boss::Spawn(Row(rowId));
        if (boss)
            boss->GetTransform()->SetPosition(host->GetTransform()->GetPosition() +
                                              engine::Vector3(0, 0, Row(rowId)->keepDistance()));
        return boss;
    }

    template <class T>
    int Count() const {
        int n = 0;
        std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* go) {
            if (go->GetComponent<T>()) ++n;
            for (const auto& child : go->Children()) walk(child.get());
        };
        walk(runtime->GetSceneObject());
        return n;
    }

    CarPlayer* host = nullptr;
};

// Every boss row builds: its model has the hit point and every fire point the row names, and the
// boss kind of its class id.
TEST_F(BossTest, EveryBossRowBuildsItsBoss) {
    for (const bossItem* entry : ConfigsManager::Instance().bossSet.getList()) {
        const bossItem& row = *entry;
        SCOPED_TRACE(row.id());
        Boss* boss = Spawn(row.id());
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->hp(), static_cast<float>(row.hp()));
        EXPECT_NE(boss->bulletHitPoint(), boss->GetTransform());
        EXPECT_TRUE(boss->animator);
        EXPECT_EQ(boss->attack1FireNode.size(), row.bullet1FireNodes().size());
        for (const auto& node : boss->attack1FireNode) EXPECT_TRUE(node);
        for (const auto& node : boss->attack2FireNode) EXPECT_TRUE(node);
        EXPECT_EQ(dynamic_cast<Boss2*>(boss) != nullptr, row.classId() == "boss2");
        EXPECT_EQ(boss->GetSceneObject()->GetLayer(), 10);
        engine::Object::DestroyAtOnce(boss->GetSceneObject());
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "boss"));
}

// The sideways follow stays damped at the run speed of 80 at 30 and 60 frames a second: with the
// player's lane jumping from one road edge to the other every second the boss never leaves the
// drivable width, it settles on a held lane, and the turn value follows its sideways speed.
TEST_F(BossTest, SidewaysFollowStaysOnTheRoadAtEveryFrameRate) {
    for (const float fps : {30.0f, 60.0f}) {
        SCOPED_TRACE(fps);
        Boss* boss = Spawn(1);
        ASSERT_NE(boss, nullptr);
        const float dt = 1.0f / fps;
        const int frames = static_cast<int>(20 * fps);
        float widest = 0;
        for (int i = 0; i < frames; ++i) {
            const bool left = (i / static_cast<int>(fps)) % 2 == 0;
            const float bossZ = boss->GetTransform()->GetPosition().z;
            // Held inside the keep distance, the boss runs at full speed the whole time.
            host->GetTransform()->SetPosition(
                {left ? -CarBase::roadWidth : CarBase::roadWidth, 0, bossZ - 5});
            boss->Tick(dt);
            widest = std::max(widest, std::abs(boss->GetTransform()->GetPosition().x));
        }
        EXPECT_NEAR(boss->velocity.z, 80, 0.5f);
        EXPECT_LE(widest, CarBase::roadWidth + 0.001f);
        for (int i = 0; i < static_cast<int>(4 * fps); ++i) {
            host->GetTransform()->SetPosition({3, 0, boss->GetTransform()->GetPosition().z - 5});
            boss->Tick(dt);
        }
        EXPECT_NEAR(boss->GetTransform()->GetPosition().x, 3, 0.2f);
        EXPECT_NEAR(boss->animator->GetFloat("TurnValue"), std::clamp(boss->velocity.x * 0.1f, -1.0f, 1.0f),
                    1e-5f);
        EXPECT_LE(Boss::FollowSpeedX(1, dt) * dt, Boss::MaxFollowStep);
        engine::Object::DestroyAtOnce(boss->GetSceneObject());
    }
    // However long a frame, one step closes at most half of the error.
    EXPECT_FLOAT_EQ(Boss::FollowSpeedX(2, 1) * 1, 1);
}

// With the player closer than the keep distance the boss speeds toward 80; farther, toward 0.
TEST_F(BossTest, KeepsItsDistanceAhead) {
    Boss* boss = Spawn(1);
    const float keep = Row(1)->keepDistance();
    host->GetTransform()->SetPosition({0, 0, boss->GetTransform()->GetPosition().z - (keep - 1)});
    boss->Tick(0.1f);
    EXPECT_NEAR(boss->velocity.z, 8, 0.01f);
    boss->velocity.z = 40;
    host->GetTransform()->SetPosition({0, 0, boss->GetTransform()->GetPosition().z - (keep + 1)});
    boss->Tick(0.1f);
    EXPECT_NEAR(boss->velocity.z, 36, 0.01f);
}

// No attack before 2.5 s of the player's driving, and time spent waiting does not count; a Boss2
// follows its skill order round and round.
TEST_F(BossTest, AttacksStartAfterDrivingAndFollowTheSkillOrder) {
    Boss* boss = Spawn(2);
    ASSERT_NE(boss, nullptr);
    Run(3);
    EXPECT_EQ(boss->useSkillCount, 0);
    host->drive = true;
    host->maxHP(1e7f);  // it must outlive six volleys
    host->hp(1e7f);
    Run(2.3f);
    EXPECT_EQ(boss->useSkillCount, 0);
    EXPECT_FALSE(boss->CanUseSkill());
    std::vector<int> order;
    int seen = 0;
    for (int i = 0; i < 60 * 16 && order.size() < 6; ++i) {
        Frames(1);
        if (boss->useSkillCount != seen) {
            seen = boss->useSkillCount;
            order.push_back(boss->state);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2, 1, 2, 2}));
}

// Each kind of shot of the boss hits an actor of the player's side once for the row's damage and
// is gone; straight shots pass computer cars, a strafe shot explodes on one without harming it.
TEST_F(BossTest, EveryShotKindHurtsThePlayerSideForTheRowDamage) {
    Boss* boss = Spawn(1);
    ASSERT_NE(boss, nullptr);
    const float hurt = static_cast<float>(Row(1)->bulletHurtValue());
    struct Case {
        int bulletId;
        bool towardsTarget;
        bool computerInPath;
        int playerHits;
        int computerHits;
    };
    const Case cases[] = {
        {StraightShot, true, false, 1, 0},   {StraightShot, true, true, 1, 0}, {BombShot, true, false, 1, 0},
        {ShockwaveShot, false, false, 1, 0}, {StrafeShot, true, false, 1, 0},  {StrafeShot, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.bulletId << (c.computerInPath ? " through a computer car" : ""));
        engine::Transform* point = boss->attack1FireNode.front().Get();
        const engine::Vector3 from = point->GetPosition();
        // The shock wave sits on the boss; the others fly 10 m back to the target.
        const engine::Vector3 at = c.bulletId == ShockwaveShot
                                       ? engine::Vector3(from.x, 0.5f, from.z)
                                       : from + engine::Vector3(0, -from.y + 0.5f, -12);
        Dummy* player = Target(at, true, 1000);
        Dummy* computer =
            c.computerInPath ? Target(from + engine::Vector3(0, -from.y + 0.5f, -5), false, 1000) : nullptr;
        const BulletItem* row = Shot(c.bulletId);
        switch (row->type()) {
            case BulletType::Straight:
                boss->fireLineBullet(point, player->GetTransform()->GetPosition(), row, c.towardsTarget);
                break;
            case BulletType::Grenade:
                boss->FireGrenade(point, player->GetTransform()->GetPosition(), row, c.towardsTarget);
                break;
            case BulletType::OneTrigger:
                boss->FireOneTrigger(point, player->GetTransform()->GetPosition(), row, false);
                break;
            default:
                boss->FireSaoSheBullet(point, player->GetTransform()->GetPosition(), row);
                break;
        }
        Seconds(row->maxLifeTime() + 0.1f);
        EXPECT_EQ(player->hits, c.playerHits);
        EXPECT_FLOAT_EQ(player->taken, hurt * static_cast<float>(c.playerHits));
        if (computer) {
            EXPECT_EQ(computer->hits, c.computerHits);
        }
        EXPECT_EQ(Count<BossProjectile>(), 0);
        engine::Object::DestroyAtOnce(player->GetSceneObject());
        if (computer) engine::Object::DestroyAtOnce(computer->GetSceneObject());
        Frames(1);
    }
}

// Invulnerable attacks shield the boss; ending an attack drops the shots not yet fired; damage that
// leaves exactly 0.0001 kills it, ends the level and takes its shots with it.
TEST_F(BossTest, ShieldsEndOfAttackAndDeath) {
    Record({EventID::GameEnd});
    Boss* boss = Spawn(3);  // its second attack is invulnerable
    ASSERT_NE(boss, nullptr);
    struct Case {
        int state;
        bool canSubHp;
    };
    for (const Case c : {Case{0, true}, Case{1, !Row(3)->wudi1()}, Case{2, !Row(3)->wudi2()}}) {
        boss->state = c.state;
        EXPECT_EQ(boss->CanSubHp(), c.canSubHp) << c.state;
    }
    EXPECT_FALSE(boss->CanSubHp());  // wudi2 holds for this row
    boss->state = 0;

    // The player waits, so no attack starts on its own.
    boss->UseAttack1();
    EXPECT_EQ(boss->state, 1);
    boss->SetRun();
    Run(3);
    EXPECT_EQ(Count<BossProjectile>(), 0);
    EXPECT_EQ(boss->state, 0);

    boss->UseAttack1();
    Run(Row(3)->bullet1Delays().front() + 0.05f);
    EXPECT_GT(Count<BossProjectile>(), 0);
    boss->state = 0;
    boss->hp(1);
    boss->SubHP(1 - 0.00011f);
    EXPECT_FALSE(boss->IsDead());
    boss->hp(0.0001f);
    boss->SubHP(0);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_TRUE(runtime->isEnd);
    EXPECT_EQ(std::count(events.begin(), events.end(), EventID::GameEnd), 1);
    boss->Death(1);  // a second death changes nothing
    EXPECT_EQ(std::count(events.begin(), events.end(), EventID::GameEnd), 1);
    Frames(2);
    EXPECT_EQ(Count<BossProjectile>(), 0);
}

}  // namespace
}  // namespace boss_test
