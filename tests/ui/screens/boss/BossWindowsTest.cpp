#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/boss/RoadModeWindowsFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBossEndWindowCollect.h"
#include "ui/framework/bindings/MainBossFailWindowCollect.h"
#include "ui/screens/boss/BossEndWindow.h"
#include "ui/screens/boss/BossFailWindow.h"

namespace {

class BossWindowsTest : public testing_support::RoadModeWindowsFixture {
protected:
    void SetUp() override {
        RoadModeWindowsFixture::SetUp();
        Archive::SetSelectBoss(1);
    }
    // What one collection of the boss's rewards adds to the coins.
    static int Coins(const bossItem* boss) {
        int coins = 0;
        for (const int id : boss->rewardIds()) {
            const RewardItemItem* row = ConfigsManager::Instance().RewardItemSet.GetItem(id);
            if (row && row->itemId() == 2) coins += row->count().front();
        }
        return coins;
    }
};

// The win screen advances the boss index as it opens and pays the beaten boss's rewards, once from
// its button and exactly twice over after the video; then the car choice of the mode opens again.
TEST_F(BossWindowsTest, TheWinScreenPaysTheBeatenBossOnceOrTwiceOver) {
    for (const int multiplier : {1, 2}) {
        SCOPED_TRACE(multiplier);
        const bossItem* beaten = Archive::GetBossCfg();
        ASSERT_NE(beaten, nullptr);
        ASSERT_GT(Coins(beaten), 0);
        const int level = Archive::GetBossLevel();
        const int coins = Archive::GetCoin();
        auto* window = Open<BossEndWindow>("BossEndWindow");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->curBosslevel, level);
        // The index stops on the group's last boss.
        const int last =
            static_cast<int>(ConfigsManager::Instance().bossSelectSet.GetItem(1)->bossIds().size()) - 1;
        EXPECT_EQ(Archive::GetBossLevel(), std::min(level + 1, last));
        EXPECT_EQ(window->uis->rewardList->NumChildren(), static_cast<int>(beaten->rewardIds().size()));
        if (multiplier == 1)
            window->uis->endBtn->onClick.Call();
        else
            window->uis->adGetBtn->onClick.Call();
        Frames(30);
        EXPECT_EQ(Archive::GetCoin(), coins + multiplier * Coins(beaten));
        EXPECT_FALSE(Ui().IsOpen("BossEndWindow"));
        EXPECT_TRUE(Ui().IsOpen("BossSelectHostCarWindow") || log.Contains("BossSelectHostCarWindow"));
    }
}

// Every opening of the loss screen pays the boss's rewards, also when the player then revives.
TEST_F(BossWindowsTest, EveryLossScreenOpeningPaysTheBossRewards) {
    const bossItem* boss = Archive::GetBossCfg();
    const int coins = Archive::GetCoin();
    for (int i = 1; i <= 2; ++i) {
        auto* window = Open<BossFailWindow>("BossFailWindow");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Archive::GetCoin(), coins + i * Coins(boss));
        window->uis->adBtn->onClick.Call();
        Frames(2);
        EXPECT_FALSE(Ui().IsOpen("BossFailWindow"));
    }
    EXPECT_EQ(Archive::GetBossLevel(), 0);
}

}  // namespace
