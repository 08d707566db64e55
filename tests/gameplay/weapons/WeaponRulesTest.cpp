#include <algorithm>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarShow.h"
#include "gameplay/weapons/CombatRewards.h"
#include "gameplay/weapons/MeleeWeapon.h"
#include "tests/gameplay/weapons/WeaponFixture.h"

namespace weapons_test {
namespace {

constexpr int MachineGun = 3002;
constexpr int Saw = 3006;  // robot swing hurts from 0.2 to 0.6 s of its use

// The player's car that notes, when its energy grows, what of the kill reward has happened yet.
class NotingCar final : public CarPlayer {
public:
    struct Seen {
        float timeScale;
        int killSounds;
        std::size_t pulses;
    };
    std::vector<Seen> seen;
    using CarPlayer::energy;
    void energy(float value) override {
        seen.push_back(
            {engine::Time::TimeScale(), KillSounds(), engine::Haptics::Recorder()->Played().size()});
        CarPlayer::energy(value);
    }
    static int KillSounds() { return engine::AudioSystem::Get().Recorder()->StartCount("explode_car"); }
};

class WeaponRulesTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        ResHelper::Init();
    }
    static engine::Collider* BodyOf(Actor* a) { return a->GetComponent<engine::Collider>(); }
    NotingCar* NotingHost() {
        NotingCar* car = Build<NotingCar>(1001, 1, 1, {0, 0, 0}, true);
        runtime->host = car;
        Disarm(car);
        car->drive = true;
        return car;
    }
};

// A robot swing hurts only inside its hit window and each actor once.
TEST_F(WeaponRulesTest, ARobotSwingHurtsEachActorOnceInsideItsWindow) {
    CarPlayer* car = Host();
    Disarm(car);
    car->TransformToRobotDirect();
    auto* saw = dynamic_cast<MeleeWeapon*>(Mount(car, Saw, true));
    ASSERT_NE(saw, nullptr);
    car->drive = true;
    Dummy* one = Target({0, 0.5f, 3});
    Dummy* two = Target({1, 0.5f, 3});
    Dummy* late = Target({2, 0.5f, 3});
    Dummy* friendly = Target({-1, 0.5f, 3}, true);
    saw->target = one->bulletHitPoint();
    saw->Use();
    struct Step {
        float useTime;
        Dummy* touched;
        int hitsAfter;  // of the touched actor
    };
    const float start = saw->cfg->hurtStartTime(), end = saw->cfg->hurtEndTime();
    const Step steps[] = {
        {start - 0.05f, one, 0},  // too early
        {start, one, 1},
        {(start + end) / 2, one, 1},  // already hit in this swing
        {(start + end) / 2, two, 1},  // a second actor gets its own hit
        {end, friendly, 0},           // its own side is never hurt
        {end, two, 1},
        {end, late, 1},  // the window's last moment still hurts
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.useTime);
        saw->useHoldTime = s.useTime;
        saw->OnContact(BodyOf(s.touched));
        EXPECT_EQ(s.touched->hits, s.hitsAfter);
    }
    EXPECT_EQ(friendly->hits, 0);
    saw->Use();  // the next swing may hurt it again, but not after its window
    saw->useHoldTime = end + 0.05f;
    saw->OnContact(BodyOf(one));
    EXPECT_EQ(one->hits, 1);
    saw->useHoldTime = start;
    saw->OnContact(BodyOf(one));
    EXPECT_EQ(one->hits, 2);
}

// Computer weapons start part-way through their cooldown, from 1 to 3 s, so they fire out of step;
// the player's start at 0.
TEST_F(WeaponRulesTest, ComputerWeaponsStartWithAHoldTimeFrom1To3) {
    CarAI* ai = Computer(5010, {0, 0, 0});
    CarPlayer* host = Host(1001, {3, 0, 0});
    ASSERT_TRUE(ai && host);
    Disarm(ai);
    Disarm(host);
    float low = 9, high = 0;
    for (int i = 0; i < 30; ++i) {
        const float hold = Mount(ai, MachineGun)->holdTime;
        EXPECT_GE(hold, 1);
        EXPECT_LE(hold, 3);
        low = std::min(low, hold);
        high = std::max(high, hold);
        EXPECT_EQ(Mount(host, MachineGun)->holdTime, 0);
    }
    EXPECT_LT(low, 1.5f);
    EXPECT_GT(high, 2.5f);
}

// The display car's weapons use themselves every 2 s at its virtual target, whatever their row says.
TEST_F(WeaponRulesTest, TheShowCarsWeaponsUseThemselvesEvery2s) {
    CarShow* show = Build<CarShow>(1001);
    ASSERT_NE(show, nullptr);
    Disarm(show);
    TweenTimers::cancel(show->GetSceneObject());  // keep it in car form
    Weapon* gun = Mount(show, MachineGun);
    ASSERT_NE(gun, nullptr);
    ASSERT_GT(std::abs(gun->cfg->carCd() - 2), 0.2f);
    gun->holdTime = 0;
    std::vector<float> starts;
    bool wasUse = gun->isUse;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        if (gun->isUse && !wasUse) {
            starts.push_back(engine::Time::GetTime());
            EXPECT_EQ(gun->target.Get(), show->weaponVirtualTarget.Get());
        }
        wasUse = gun->isUse;
    }
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 2, 0.05f);
}

// A melee kill rewards slow motion first, then energy, the heavy pulse and the sound.
TEST_F(WeaponRulesTest, AWeaponsKillRewardsSlowMotionBeforeEnergy) {
    ASSERT_NE(cars_test::CarFixture::Camera(), nullptr);
    NotingCar* car = NotingHost();
    auto* saw = dynamic_cast<MeleeWeapon*>(Mount(car, Saw));
    ASSERT_NE(saw, nullptr);
    Dummy* victim = Target({0, 0.5f, 3}, false, 1);
    car->seen.clear();
    saw->OnContact(BodyOf(victim));
    ASSERT_TRUE(victim->IsDead());
    ASSERT_EQ(car->seen.size(), 1u);
    EXPECT_FLOAT_EQ(car->seen[0].timeScale, 0.15f);
    EXPECT_EQ(car->seen[0].killSounds, 0);
    EXPECT_EQ(car->seen[0].pulses, 0u);
    EXPECT_EQ(NotingCar::KillSounds(), 1);
    EXPECT_EQ(engine::Haptics::Recorder()->Played(),
              std::vector<engine::HapticTypes>{engine::HapticTypes::HeavyImpact});
}

// A shot's kill pays the energy before the slow motion and the sound, and gives no pulse.
TEST_F(WeaponRulesTest, AShotsKillPaysEnergyBeforeSlowMotionAndSound) {
    ASSERT_NE(cars_test::CarFixture::Camera(), nullptr);
    NotingCar* car = NotingHost();
    Weapon* gun = Mount(car, MachineGun);
    ASSERT_NE(gun, nullptr);
    Dummy* victim = Target({0, 0.5f, 25}, false, 1);
    car->seen.clear();
    for (int i = 0; i < 200 && !victim->IsDead(); ++i) Frames(1);
    ASSERT_TRUE(victim->IsDead());
    ASSERT_EQ(car->seen.size(), 1u);
    EXPECT_FLOAT_EQ(car->seen[0].timeScale, 1);
    EXPECT_EQ(car->seen[0].killSounds, 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.15f);
    EXPECT_EQ(NotingCar::KillSounds(), 1);
    EXPECT_TRUE(engine::Haptics::Recorder()->Played().empty());
}

}  // namespace
}  // namespace weapons_test
