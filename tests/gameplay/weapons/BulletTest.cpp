#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/weapons/Bullet.h"
#include "gameplay/weapons/CombatRewards.h"
#include "tests/gameplay/weapons/WeaponFixture.h"

namespace weapons_test {
namespace {

constexpr int StraightShot = 4001;
constexpr int HomingShot = 4002;
constexpr int GrenadeShot = 4003;
constexpr int BeamShot = 4004;

class BulletTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        car = Host();
        Disarm(car);
        weapon = Mount(car, 3002);
    }

    // One shot of the row from the weapon's first fire node at the weapon's target.
    Bullet* Fire(int bulletId, const engine::Vector3& aim) {
        const BulletItem* row = ConfigsManager::Instance().BulletSet.GetItem(bulletId);
        engine::SceneObject* copy = ResHelper::Instantiate(row->templatePath(), runtime->GetTransform());
        engine::Transform* node = weapon->GetTransform();
        copy->GetTransform()->SetPose(node->GetPosition(), node->GetRotation());
        Bullet* b = copy->AddComponent<Bullet>();
        b->Init(row, weapon, aim, false, 5, node, nullptr);
        return b;
    }
    float Damage() const { return weapon->levelCfg->effectValue() + 5; }

    CarPlayer* car = nullptr;
    Weapon* weapon = nullptr;
};

// Each kind against a target of the other side ahead: it reaches it, hurts once (the beam once per
// interval) and pays the player's kill reward; all are gone once their life is over.
TEST_F(BulletTest, EveryKindHitsATargetOfTheOtherSide) {
    struct Case {
        int bulletId;
        engine::Vector3 targetAt;
        engine::Vector3 aim;
    };
    const Case cases[] = {
        {StraightShot, {0, 0.5f, 20}, {0, 0, 1}},
        {HomingShot, {3, 0.5f, 25}, {0, 0, 1}},
        {GrenadeShot, {0, 0.5f, 8}, {0, 0.2f, 1}},
        {BeamShot, {0, 0.5f, 15}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulletId);
        const BulletItem* row = ConfigsManager::Instance().BulletSet.GetItem(c.bulletId);
        Dummy* target = Target(c.targetAt);
        weapon->target = target->bulletHitPoint();
        const int expectedHits =
            c.bulletId == BeamShot
                ? std::max(1, static_cast<int>(row->maxLifeTime() / row->lineBulletHurtInterval()))
                : 1;
        target->hp(Damage() * static_cast<float>(expectedHits) - 0.5f);
        car->energy(0);
        const float energy = car->energy();
        Bullet* b = Fire(c.bulletId, c.aim);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->hurtAdd, 5);
        Seconds(row->maxLifeTime() + 0.1f);
        EXPECT_EQ(target->hits, expectedHits);
        EXPECT_NEAR(target->taken, Damage() * static_cast<float>(expectedHits), 0.01f);
        EXPECT_TRUE(target->IsDead());
        EXPECT_FLOAT_EQ(car->energy(), energy + CombatRewards::KillEnergy());
        EXPECT_EQ(CountBullets(), 0);
        engine::Object::DestroyAtOnce(target->GetSceneObject());
        Frames(1);
    }
}

// Actors of the projectile's own side and dead actors are passed by; a straight shot flies on along
// its aim plus the car's forward speed and stops where its life ends.
TEST_F(BulletTest, ShotsPassTheirOwnSideAndTheDeadAndEndWithTheirLife) {
    Dummy* friendly = Target({0, 0.5f, 8}, true);
    Dummy* dead = Target({0, 0.5f, 14});
    dead->dead = true;
    weapon->target.Reset();
    const engine::Vector3 aim{0, 0, 1};
    Bullet* b = Fire(StraightShot, aim);
    const engine::Vector3 start = b->GetTransform()->GetPosition();
    const BulletItem* row = b->cfg;
    EXPECT_EQ(b->moveVec, engine::Vector3(0, 0, row->speed() * row->maxLifeTime()));
    Seconds(row->maxLifeTime() - 0.05f);
    ASSERT_EQ(CountBullets(), 1);
    EXPECT_NEAR(b->GetTransform()->GetPosition().z - start.z, row->speed() * row->maxLifeTime(), 6);
    Seconds(0.1f);
    EXPECT_EQ(CountBullets(), 0);
    EXPECT_EQ(friendly->hits, 0);
    EXPECT_EQ(dead->hits, 0);

    // A shot with no aim only rides with the car.
    Bullet* still = Fire(StraightShot, {0, 0, 0});
    EXPECT_EQ(still->moveVec, engine::Vector3(0, 0, 0));
}

// A homing shot needs a target; a beam whose target goes takes its effects with it; the homing
// spiral starts inside [0, 350] and turns at -200..210 degrees a second.
TEST_F(BulletTest, HomingAndBeamShotsEndWithoutATarget) {
    weapon->target.Reset();
    Fire(HomingShot, {0, 0, 1});
    Frames(1);
    EXPECT_EQ(CountBullets(), 0);

    Dummy* target = Target({0, 0.5f, 200});
    weapon->target = target->bulletHitPoint();
    Bullet* homing = Fire(HomingShot, {0, 0, 1});
    EXPECT_GE(homing->trackRotateAngle, 0);
    EXPECT_LE(homing->trackRotateAngle, 350);
    EXPECT_GE(homing->traceShakeSpeed, -200);
    EXPECT_LE(homing->traceShakeSpeed, 210);
    ASSERT_TRUE(homing->bulletFollowTarget);
    engine::Handle<engine::Transform> frame = homing->bulletFollowTarget;
    Bullet* beam = Fire(BeamShot, {0, 0, 1});
    engine::Handle<engine::SceneObject> end = beam->lineBulletHitEft;
    Frames(2);
    EXPECT_EQ(CountBullets(), 2);
    engine::Object::DestroyAtOnce(target->GetSceneObject());
    Frames(2);
    EXPECT_EQ(CountBullets(), 1);  // the beam is gone, the homing shot flies on to the last aim point
    EXPECT_FALSE(end);
    Seconds(4);
    EXPECT_EQ(CountBullets(), 0);
    EXPECT_FALSE(frame);  // the homing frame goes with its projectile
}

}  // namespace
}  // namespace weapons_test
