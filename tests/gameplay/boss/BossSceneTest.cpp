#include <gtest/gtest.h>

#include <set>

#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "gameplay/boss/Boss.h"
#include "gameplay/boss/BossScene.h"
#include "tests/gameplay/weapons/WeaponFixture.h"

namespace boss_test {
namespace {

// The boss scene on the real level template and tables, without the windows of the game.
class BossSceneTest : public weapons_test::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        Archive::SetBossHostCarId(1001);
    }
    static LevelRuntime* Level() { return LevelRuntime::Singleton(); }
    static Boss* TheBoss() {
        for (const auto& car : Level()->cars)
            if (auto* boss = dynamic_cast<Boss*>(car.Get())) return boss;
        return nullptr;
    }
};

// Entering loads a boss track with the progress boss ahead of the player's car; the first start runs
// the level; the boss's death ends the fight at once with every car stopped.
TEST_F(BossSceneTest, EnteringLoadsTheProgressBossAndItsDeathWinsTheFight) {
    BossScene scene;
    scene.Init();
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(scene.bossLevelCfg, nullptr);
    EXPECT_EQ(scene.levelCfg->id(), scene.bossLevelCfg->levelId());
    EXPECT_EQ(scene.bossCfg, Archive::GetBossCfg());
    EXPECT_EQ(Level()->levelType, GameLevelType::Boss);
    EXPECT_EQ(Level()->GetSceneObject()->GetName(), "level_" + std::to_string(scene.levelCfg->id()));
    scene.Show();
    ASSERT_TRUE(Level()->host);
    Boss* boss = TheBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->cfg, scene.bossCfg);
    EXPECT_NEAR(boss->GetTransform()->GetPosition().z, scene.bossCfg->keepDistance(), 0.01f);

    EXPECT_TRUE(scene.pause);
    scene.PlayGame();
    EXPECT_FALSE(scene.pause);
    EXPECT_TRUE(Level()->isPlaying);
    Level()->host->drive = true;
    Run(4);
    EXPECT_GT(boss->useSkillCount, 0);
    boss->state = 0;
    boss->SubHP(boss->hp());
    EXPECT_TRUE(boss->IsDead());
    EXPECT_TRUE(scene.pause);
    EXPECT_TRUE(Level()->isEnd);
    EXPECT_FALSE(Level()->host->drive);
    scene.Hide();
}

// A dead player's car stops the run 1.5 s later; a restart draws a track anew and brings the same
// progress boss.
TEST_F(BossSceneTest, ThePlayersDeathStopsTheRunAndARestartLoadsAgain) {
    BossScene scene;
    scene.Init();
    scene.Show();
    ASSERT_NE(Level(), nullptr);
    scene.PlayGame();
    Level()->host->drive = true;
    Run(1);
    Level()->host->Death(ActorDeathReason::HitPointsUsedUp);
    EXPECT_TRUE(scene.pause);
    Run(1.2f);  // game time runs slowed, so the stop is still ahead
    EXPECT_TRUE(Level()->isPlaying);
    Run(3);
    EXPECT_FALSE(Level()->isPlaying);

    std::set<int> tracks;
    for (int i = 0; i < 12; ++i) {
        scene.HandleMessage("ReStart", {});
        ASSERT_NE(Level(), nullptr);
        tracks.insert(scene.bossLevelCfg->id());
        EXPECT_TRUE(scene.pause);
        ASSERT_NE(TheBoss(), nullptr);
        EXPECT_EQ(TheBoss()->cfg, Archive::GetBossCfg());
    }
    EXPECT_GT(tracks.size(), 1u);  // three boss tracks in the default tables
    scene.Hide();
}

}  // namespace
}  // namespace boss_test
