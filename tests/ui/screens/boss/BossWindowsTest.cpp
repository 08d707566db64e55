#include <algorithm>

#include <gtest/gtest.h>

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/boss/RoadModeWindowsFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBossEndWindowCollect.h"
#include "ui/framework/bindings/MainBossFailWindowCollect.h"
#include "ui/framework/bindings/MainBossSelectBossWindowCollect.h"
#include "ui/framework/bindings/MainBossSelectHostCarWindowCollect.h"
#include "ui/framework/bindings/MainSelectBossItem1Collect.h"
#include "ui/screens/boss/BossEndWindow.h"
#include "ui/screens/boss/BossFailWindow.h"
#include "ui/screens/boss/BossSelectBossWindow.h"
#include "ui/screens/boss/BossSelectHostCarWindow.h"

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
        Ui().Close("BossSelectHostCarWindow");  // the last round's car choice
        Frames(2);
        ASSERT_FALSE(Ui().IsOpen("BossSelectHostCarWindow"));
        auto* window = Open<BossEndWindow>("BossEndWindow");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->curBosslevel, level);
        // The index stops on the group's last boss.
        const int last =
            static_cast<int>(ConfigsManager::Instance().bossSelectSet.GetItem(1)->bossIds().size()) - 1;
        EXPECT_EQ(Archive::GetBossLevel(), std::min(level + 1, last));
        EXPECT_EQ(window->uis->rewardList->NumChildren(), static_cast<int>(beaten->rewardIds().size()));
        // Tapped while the rewards' coins fly over the screen.
        TapInput(multiplier == 1 ? window->uis->endBtn.Get() : window->uis->adGetBtn.Get());
        Frames(30);
        EXPECT_EQ(Archive::GetCoin(), coins + multiplier * Coins(beaten));
        EXPECT_FALSE(Ui().IsOpen("BossEndWindow"));
        EXPECT_TRUE(Ui().IsOpen("BossSelectHostCarWindow"));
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
        TapInput(window->uis->adBtn.Get());
        Frames(2);
        EXPECT_FALSE(Ui().IsOpen("BossFailWindow"));
    }
    EXPECT_EQ(Archive::GetBossLevel(), 0);
}

// A new player's tier 1 opens the first group only; a locked group's button does nothing. Closing the
// list gives back the analytics scene it replaced; choosing a group keeps it and opens the car choice.
TEST_F(BossWindowsTest, GroupsOpenByRankTierAndAChoiceLeadsToTheCarChoice) {
    AdSdkManager* ads = AdSdkManager::Instance();
    ASSERT_NE(ads, nullptr);
    ads->SetCurrentScene(AdSdkManager::SceneName::car);
    auto* window = Open<BossSelectBossWindow>("BossSelectBossWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ads->CurrentScene(), AdSdkManager::SceneName::boss);
    MainSelectBossItem1Collect first(dynamic_cast<engine::ui::Panel*>(window->uis->bossList->GetChildAt(0)));
    MainSelectBossItem1Collect second(dynamic_cast<engine::ui::Panel*>(window->uis->bossList->GetChildAt(1)));
    EXPECT_EQ(first.stateCtr->GetSelectedPage(), "unlock");
    EXPECT_EQ(second.stateCtr->GetSelectedPage(), "lock");
    // The handler itself: a locked group hides its button, and the handler does nothing either.
    second.tiaozhanBtn->clicked.Call();
    EXPECT_TRUE(Ui().IsOpen("BossSelectBossWindow"));
    EXPECT_EQ(Archive::GetSelectBoss(), 1);
    TapInput(window->uis->closeBtn.Get());
    EXPECT_EQ(ads->CurrentScene(), AdSdkManager::SceneName::car);

    window = Open<BossSelectBossWindow>("BossSelectBossWindow");
    ASSERT_NE(window, nullptr);
    MainSelectBossItem1Collect again(dynamic_cast<engine::ui::Panel*>(window->uis->bossList->GetChildAt(0)));
    TapInput(again.tiaozhanBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("BossSelectBossWindow"));
    EXPECT_TRUE(Ui().IsOpen("BossSelectHostCarWindow"));
    EXPECT_EQ(ads->CurrentScene(), AdSdkManager::SceneName::boss);
}

// A saved fighting car that is no boss car gives way to the first owned boss car, or to the first
// boss car of the garage row as a trial when none is owned.
TEST_F(BossWindowsTest, TheCarChoiceStartsOnABossCar) {
    struct Case {
        int saved;
        int bought;  // 0: none
        bool keepsSaved;
    };
    for (const Case c : {Case{1003, 0, false}, Case{1003, 1004, false}, Case{1005, 0, true}}) {
        SCOPED_TRACE(c.saved);
        if (c.bought) Archive::GetCar(c.bought);
        Archive::SetBossHostCarId(c.saved);
        auto* window = Open<BossSelectHostCarWindow>("BossSelectHostCarWindow");
        ASSERT_NE(window, nullptr);
        const auto& cars = window->candidates;
        ASSERT_FALSE(cars.empty());
        EXPECT_EQ(std::count(cars.begin(), cars.end(), 1003), 0);  // not a boss car
        const auto owned =
            std::find_if(cars.begin(), cars.end(), [](int id) { return Archive::HaveCar(id); });
        const int expected = c.keepsSaved ? c.saved : owned != cars.end() ? *owned : cars.front();
        EXPECT_EQ(Archive::GetBossHostCarId(), expected);
        EXPECT_EQ(window->uis->tryCarCtr->GetSelectedPage(), Archive::HaveCar(expected) ? "no" : "yes");
        TapInput(window->uis->closeBtn.Get());
    }
}

}  // namespace
