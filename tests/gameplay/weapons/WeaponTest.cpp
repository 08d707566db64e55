#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/weapons/CombatRewards.h"
#include "gameplay/weapons/DefenseWeapon.h"
#include "gameplay/weapons/MeleeWeapon.h"
#include "gameplay/weapons/RemoteWeapon.h"
#include "tests/gameplay/weapons/WeaponFixture.h"

namespace weapons_test {
namespace {

constexpr int MachineGun = 3002;  // four straight shots on 0 / 0.12 / 0.24 / 0.36 s
constexpr int MissileLauncher = 3003;
constexpr int Saw = 3006;
constexpr int Armour = 3001;
constexpr int SpeedBoost = 3008;
constexpr int MotorBoost = 3009;

const WeaponLevelItem* LevelRow(int weaponId, int index = 0) {
    const auto* row = ConfigsManager::Instance().WeaponSet.GetItem(weaponId);
    return ConfigsManager::Instance().WeaponLevelSet.GetItem(
        row->levelIds()[static_cast<std::size_t>(index)]);
}

class WeaponTest : public WeaponFixture {
protected:
    CarPlayer* Armed(int weaponId, Weapon*& weapon) {
        CarPlayer* car = Host();
        Disarm(car);
        weapon = Mount(car, weaponId);
        car->drive = true;
        return car;
    }
};

// Player weapons look ahead at computer cars, computer weapons behind at the player's car.
TEST_F(WeaponTest, TheSearchConeFacesForwardForThePlayerAndBackwardForTheComputer) {
    struct Case {
        bool playerWeapon;
        engine::Vector3 other;
        bool found;
    };
    const float range = LevelRow(MachineGun)->attackDistance();
    const Case cases[] = {
        {true, {0, 0, 15}, true},
        {true, {0, 0, -15}, false},
        {true, {20, 0, 5}, false},
        {true, {0, 0, range + 5}, false},
        {false, {0, 0, -15}, true},
        {false, {0, 0, 15}, false},
        {false, {0, 0, -(range + 5)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerWeapon << " " << c.other.x << "," << c.other.z);
        CarPlayer* host = Host(1001, {0, 0, 0});
        Disarm(host);
        host->GetTransform()->SetPosition(c.playerWeapon ? engine::Vector3(0, 0, 0) : c.other);
        CarBase* owner = host;
        Dummy* other = nullptr;
        if (c.playerWeapon) {
            other = Target(c.other);
        } else {
            CarAI* ai = Computer(5010, {0, 0, 0});
            ASSERT_NE(ai, nullptr);
            Disarm(ai);
            owner = ai;
        }
        Weapon* w = Mount(owner, MachineGun);
        ASSERT_NE(w, nullptr);
        w->SearchTarget();
        Actor* expected = c.playerWeapon ? static_cast<Actor*>(other) : host;
        EXPECT_EQ(w->target.Get(), c.found ? expected->bulletHitPoint() : nullptr);
        for (const auto& car : std::vector(runtime->cars))
            if (car) engine::Object::DestroyAtOnce(car->GetSceneObject());
        Frames(1);
    }
}

// A ranged salvo leaves on its delays, the straight shots hit the target, and the kill pays energy.
TEST_F(WeaponTest, ARangedWeaponFiresItsSalvoHitsAndRewardsTheKill) {
    Weapon* w = nullptr;
    CarPlayer* car = Armed(MachineGun, w);
    Dummy* target = Target({0, 0.5f, 25});
    const float perShot = car->longRangeHurtBaseValue() + LevelRow(MachineGun)->effectValue();
    target->hp(perShot * 3.5f);
    const float energy = car->energy();
    EXPECT_EQ(w->holdTime, 0);  // the player's weapons start at once
    Frames(1);                  // cooldown, then a search
    Seconds(w->cfg->carCd());
    ASSERT_TRUE(w->target);
    Frames(1);
    EXPECT_TRUE(w->isUse);
    EXPECT_EQ(CountBullets(), 1);  // delay 0 leaves at once
    Seconds(0.4f);
    EXPECT_EQ(CountBullets() + target->hits, 4);
    Seconds(1.5f);
    EXPECT_EQ(target->hits, 4);
    EXPECT_NEAR(target->taken, perShot * 4, 0.01f);
    EXPECT_TRUE(target->IsDead());
    EXPECT_FLOAT_EQ(car->energy(), energy + CombatRewards::KillEnergy());
    EXPECT_EQ(CountBullets(), 0);
}

// Hiding the form (a Break) cancels the shots still waiting on their delay.
TEST_F(WeaponTest, ABreakCancelsPendingShotsAndReturnsToIdle) {
    Weapon* w = nullptr;
    Armed(MachineGun, w);
    Dummy* target = Target({0, 0.5f, 30});
    w->holdTime = 10;
    Frames(2);
    ASSERT_TRUE(w->isUse);
    EXPECT_EQ(CountBullets() + target->hits, 1);
    w->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(w->isUse);
    EXPECT_EQ(w->holdTime, 0);
    EXPECT_FALSE(w->target);
    Seconds(0.5f);
    EXPECT_EQ(CountBullets() + target->hits, 1);
}

// Without a duration a use lasts one cooldown of the current form.
TEST_F(WeaponTest, AUseWithoutDurationLastsOneCooldown) {
    Weapon* w = nullptr;
    Armed(MissileLauncher, w);
    Dummy* target = Target({0, 0.5f, 30});
    w->holdTime = 10;
    Frames(2);
    ASSERT_TRUE(w->isUse);
    Seconds(w->cfg->carCd() - 0.1f);
    EXPECT_TRUE(w->isUse);
    // Gone before the end, so the search after it finds nothing to start the next use at.
    engine::Object::DestroyAtOnce(target->GetSceneObject());
    Seconds(0.2f);
    EXPECT_FALSE(w->isUse);
}

// A car-form blade cuts from the start, each actor at most once per tuning interval, and only the
// other side; an obstacle is pushed, never hurt; after the end nothing counts.
TEST_F(WeaponTest, ACarFormBladeCutsOnContactOncePerInterval) {
    Weapon* w = nullptr;
    CarPlayer* car = Armed(Saw, w);
    auto* melee = dynamic_cast<MeleeWeapon*>(w);
    ASSERT_NE(melee, nullptr);
    EXPECT_TRUE(melee->isUse);
    EXPECT_FLOAT_EQ(melee->hurtTimeInterval, ConfigsManager::Instance().AnythingSet.GetItem(8)->floatValue());
    EXPECT_EQ(w->GetSceneObject()->GetLayer(), engine::LayerMask::IndexOf("MeleeWeapon"));
    Dummy* enemy = Target({0, 0, 3});
    Dummy* friendly = Target({2, 0, 3}, true);
    auto* enemyCollider = enemy->GetComponent<engine::Collider>();
    melee->OnZoneHold(enemyCollider);
    melee->OnZoneHold(enemyCollider);
    EXPECT_EQ(enemy->hits, 1);
    EXPECT_NEAR(enemy->taken, car->meleeHurtBaseValue() + LevelRow(Saw)->effectValue(), 0.01f);
    Seconds(melee->hurtTimeInterval + 0.05f);
    melee->OnZoneHold(enemyCollider);
    EXPECT_EQ(enemy->hits, 2);
    melee->OnZoneEnter(friendly->GetComponent<engine::Collider>());
    EXPECT_EQ(friendly->hits, 0);

    engine::SceneObject* rock = engine::SceneObject::Create("rock");
    rock->SetLayer(engine::LayerMask::IndexOf("Obstacle"));
    rock->GetTransform()->SetPosition({0, 1, 6});
    auto* body = rock->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    auto* rockCollider = rock->AddComponent<engine::BoxCollider>();
    Frames(1);
    ASSERT_TRUE(car->rigbody);
    car->rigbody->SetKinematic(false);  // a parked car's body is kinematic until it plays
    car->rigbody->SetVelocity({0, 0, 10});
    melee->OnZoneEnter(rockCollider);
    Frames(2);
    EXPECT_GT(body->GetVelocity().z, 0.1f);

    runtime->isEnd = true;
    Seconds(1);
    melee->OnZoneHold(enemyCollider);
    EXPECT_EQ(enemy->hits, 2);
}

// The passive kinds act once at binding: armour adds hit points in car form only; a boost is set,
// not added, so the last one holds.
TEST_F(WeaponTest, ArmourAndBoostsActOnceAtBinding) {
    CarPlayer* car = Host();
    Disarm(car);
    const int hpBefore = car->weaponHpAdd;
    Weapon* armour = Mount(car, Armour);
    ASSERT_NE(dynamic_cast<DefenseWeapon*>(armour), nullptr);
    EXPECT_EQ(car->weaponHpAdd, hpBefore + static_cast<int>(LevelRow(Armour)->effectValue()));
    EXPECT_EQ(armour->GetSceneObject()->GetLayer(), engine::LayerMask::IndexOf("DefenseWeapon"));
    Mount(car, Armour, true);
    EXPECT_EQ(car->weaponHpAdd, hpBefore + static_cast<int>(LevelRow(Armour)->effectValue()));

    const WeaponItem* speed = ConfigsManager::Instance().WeaponSet.GetItem(SpeedBoost);
    Weapon* first = Weapon::NewWeapon(car->GetSceneObject(), car, false, speed, 3, 0);
    EXPECT_FLOAT_EQ(car->weaponAddRpm, LevelRow(SpeedBoost, 3)->effectValue());
    Weapon* second = Weapon::NewWeapon(car->GetSceneObject(), car, false, speed, 1, 0);
    EXPECT_EQ(first, second);  // one component per kind on the car object
    EXPECT_FLOAT_EQ(car->weaponAddRpm, LevelRow(SpeedBoost, 1)->effectValue());
    Mount(car, MotorBoost);
    EXPECT_FLOAT_EQ(car->weaponAddMotor, LevelRow(MotorBoost)->effectValue());
    // Boosts never search or use themselves.
    car->drive = true;
    Target({0, 0, 10});
    Seconds(3);
    EXPECT_FALSE(second->isUse);
    EXPECT_FALSE(second->target);
}

}  // namespace
}  // namespace weapons_test
