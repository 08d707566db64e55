/*
 * Builds cars from the design tables and compares their attributes, bonuses, combat power and
 * weapon mounts with values worked out from the same rows. ExpectedPower repeats the power formula
 * independently of the cars, so a change of the weights or their order has to be made on both
 * sides. The later tests cover the player's car against the save, the write paths of hit points
 * and energy with their events, and builds that must fail.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

const ConfigsManager& T() {
    return ConfigsManager::Instance();
}

// The power by the weights of tuning row 31, worked out from the tables alone.
double ExpectedPower(const CarItem& car, const CarAttributeItem& a, int weaponLevelIndex) {
    // Only the attribute row and the weapons count here; remould bonuses are left out, so a
    // remoulded car is expected to have the same power as a plain one.
    const auto& w = T().AnythingSet.GetItem(31)->floatArray();
    double p = w[0] * a.maxRPM() + w[1] * a.maxMotorTorque() + w[2] * a.HP() + w[3] * a.KnockDamage() +
               w[4] * a.romoteDamage();
    for (int id : car.weaponIds()) {
        const WeaponItem* weapon = T().WeaponSet.GetItem(id);
        // An index past the end falls back to the weapon's last level, which lets a caller pass 9
        // for "highest". Each weapon needs at least one level, since an empty list would give
        // index -1.
        const int index = std::min<int>(weaponLevelIndex, static_cast<int>(weapon->levelIds().size()) - 1);
        const float effect = T().WeaponLevelSet.GetItem(weapon->levelIds()[index])->effectValue();
        // The position is the numeric value of the weapon type, so type 0 takes the hit point
        // weight and type 4 the motor torque weight. Reordering or adding types means changing
        // this array too.
        const float weights[] = {w[2], w[4], w[3], w[0], w[1]};  // by weapon type
        p += weights[static_cast<int>(weapon->type())] * effect;
    }
    return p;
}

class CarBuildTest : public CarFixture {};

// Levels count from 1 while rows count from 0: level 3 picks row 2. Values out of range are
// clamped, 0 to row 0 and 99 to row 9, and -1 asks for the highest level. Remould levels work
// alike, with 99 ending at row 5.
struct BuildCase {
    int carId;
    int level;     // as given to SetAttribute
    int rowIndex;  // the attribute row it must pick
    int remould;   // as given to SetGaiLiangAttribute
    int remouldIndex;
};

TEST_F(CarBuildTest, AttributesRemouldBonusesAndCombatPowerFollowTheRows) {
    Road();
    const BuildCase cases[] = {
        {1001, 1, 0, 1, 0}, {1002, 3, 2, 2, 1}, {1008, -1, 9, 5, 4}, {1004, 0, 0, 1, 0}, {1003, 99, 9, 99, 5},
    };
    // The cars of earlier cases stay in the scene, so each new one is placed 2 further along x,
    // from -4 to 4.
    float x = -4;
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.carId);
        CarAI* car = Build<CarAI>(c.carId, c.level, c.remould, {x, 0, 10});
        x += 2;
        ASSERT_NE(car, nullptr);
        const CarItem& row = *T().CarSet.GetItem(c.carId);
        const CarAttributeItem& a = *T().CarAttributeSet.GetItem(row.attribute()[c.rowIndex]);
        const CarRemouldItem& r = *T().CarRemouldSet.GetItem(row.gailiangIds()[c.remouldIndex]);
        // Compared by address: the car refers to the table's own row and holds no copy of it.
        EXPECT_EQ(car->attribute(), &a);
        EXPECT_EQ(car->gaiLiangAttribute(), &r);
        EXPECT_EQ(car->initLevel, c.level);
        // Only a negative level is translated, to 10. Level 99 is still reported as 99 although it
        // uses the row of level 10.
        EXPECT_EQ(car->GetCarLevel(), c.level < 0 ? 10 : c.level);
        EXPECT_FLOAT_EQ(car->hp(), a.HP() + r.hp() + car->weaponHpAdd);
        EXPECT_FLOAT_EQ(car->maxHP(), a.HP() + r.hp() + car->weaponHpAdd);
        EXPECT_FLOAT_EQ(car->maxRPM(), a.maxRPM() + r.speed() + car->weaponAddRpm);
        EXPECT_FLOAT_EQ(car->accelerateMaxRPM(), a.accelerateMaxRPM() + r.speed() + car->weaponAddRpm);
        EXPECT_FLOAT_EQ(car->maxMotorTorque(), a.maxMotorTorque() + r.acceleration() + car->weaponAddMotor);
        EXPECT_FLOAT_EQ(car->accelerateMaxMotorTorque(),
                        a.accelerateMaxMotorTorque() + r.acceleration() + car->weaponAddMotor);
        // Hurt values take the remould bonus but no weapon bonus, and the idle speed and brake
        // torque below come from the attribute row unchanged.
        EXPECT_FLOAT_EQ(car->meleeHurtBaseValue(), a.KnockDamage() + r.knockDamage());
        EXPECT_FLOAT_EQ(car->longRangeHurtBaseValue(), a.romoteDamage() + r.romoteDamage());
        EXPECT_FLOAT_EQ(car->idleRPM, a.idleRPM());
        EXPECT_FLOAT_EQ(car->maxBrakeTorque, a.maxBrakeTorque());
        // A computer car without a profile reports weapon level 1 for every weapon.
        EXPECT_NEAR(car->GetPowerValue(), ExpectedPower(row, a, 0), 0.01);
        // Weapon slots: one weapon on every car mount the row names, one on the robot; a boost sits on
        // the car itself and has no robot copy.
        ASSERT_EQ(car->carWeapons.size(), row.weaponIds().size());
        for (int id : row.weaponIds()) {
            SCOPED_TRACE(id);
            const WeaponItem& weapon = *T().WeaponSet.GetItem(id);
            const bool boost = weapon.type() == WeaponType::AddSpeed || weapon.type() == WeaponType::AddMotor;
            ASSERT_TRUE(car->carWeapons.contains(id));
            const auto& mounted = car->carWeapons.at(id);
            EXPECT_EQ(mounted.size(), boost ? 1u : weapon.carConnectPoints().size());
            for (const auto& w : mounted) EXPECT_TRUE(w);
            // Presence is tested before the lookup because at() throws on a missing key, and a
            // boost may have no entry at all.
            EXPECT_EQ(car->robotWeapons.contains(id) && car->robotWeapons.at(id), !boost);
        }
    }
}

TEST_F(CarBuildTest, PlayerPowerMatchesTheSavedCarPowerAndTheHighestLevelUsesEveryLastRow) {
    Road();
    CarPlayer* host = Host(1002);
    ASSERT_NE(host, nullptr);
    const CarItem& row = *host->cfg();
    // The saved power is a whole number, so the car's fraction is cut off before comparing.
    EXPECT_EQ(static_cast<int>(host->GetPowerValue()), TableExtension::GetCurZhanLi(row));

    // Level -1 has to raise the weapons as well as the attributes; index 9 in the expected power
    // below then clamps to each weapon's last level.
    CarPlayer* full = Build<CarPlayer>(1002, -1, 1, {3, 0, 0});
    ASSERT_NE(full, nullptr);
    for (int id : row.weaponIds())
        EXPECT_EQ(full->GetWeaponLevel(id), static_cast<int>(T().WeaponSet.GetItem(id)->levelIds().size()));
    const CarAttributeItem& last = *T().CarAttributeSet.GetItem(row.attribute().back());
    EXPECT_NEAR(full->GetPowerValue(), ExpectedPower(row, last, 9), 0.01);
}

TEST_F(CarBuildTest, HitPointsAndEnergyWriteThroughTheirBonusesAndClamps) {
    Road();
    CarPlayer* host = Build<CarPlayer>(1001, 1, 2, {0, 0, 0}, true);  // remould row 2: hp + 100
    ASSERT_NE(host, nullptr);
    Record({EventID::HostHPChange, EventID::HostEnergyChange});
    // Set directly, so it raises no event. Together with the remould's 100 it puts 150 of bonus on
    // the car, and writing 300 must still read back as 300, not 450.
    host->weaponHpAdd = 50;
    host->hp(300);
    EXPECT_FLOAT_EQ(host->hp(), 300);
    const float before = host->maxHP();
    // Raises the current and the maximum hit points by the same 30 but reports one change, so the
    // exact list below holds one event for each of the two calls.
    host->AddMaxHP(30);
    EXPECT_FLOAT_EQ(host->hp(), 330);
    EXPECT_FLOAT_EQ(host->maxHP(), before + 30);
    EXPECT_EQ(events, (std::vector<int>{EventID::HostHPChange, EventID::HostHPChange}));

    host->energy(-5);
    EXPECT_FLOAT_EQ(host->energy(), 0);
    const int full = host->attribute()->transformEnergy();
    // One point short of full must not transform the car. The next write overshoots by 40, which
    // shows that the value is capped and that reaching the cap is what triggers the robot.
    host->energy(full - 1.0f);
    EXPECT_FALSE(host->isRobot);
    host->energy(full + 40.0f);
    EXPECT_FLOAT_EQ(host->energy(), static_cast<float>(full));
    EXPECT_TRUE(host->isRobot);  // a full bar turns it into a robot
}

// Two ways to fail: an object with a body and valid rows but no model parts makes Init return
// false and log the missing part, while an unknown car id yields no car at all.
TEST_F(CarBuildTest, ATemplateWithoutItsPartsIsLoggedAndNotBuilt) {
    engine::SceneObject* bare = engine::SceneObject::Create("broken");
    bare->AddComponent<engine::RigidBody>();
    CarAI* car = bare->AddComponent<CarAI>();
    car->cfg(T().CarSet.GetItem(1001));
    car->SetAttribute(1);
    EXPECT_FALSE(car->Init());
    EXPECT_TRUE(log.Contains("lacks trunk"));

    CarAI* none = Build<CarAI>(424242);  // no such car row
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace cars_test
