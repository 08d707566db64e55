/*
 * Checks the figures the race screens show and the coins they pay. The text and zone rules are
 * plain functions and run without a game. The reward tests boot one, because the rewards come from
 * the design tables and the grant goes into the saved coins.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/race/BattleWindow.h"
#include "ui/screens/race/EndWindow.h"

namespace {

TEST(RaceScreenTexts, MileageZonesAndFloats) {
    // 45.6 percent is rounded to the nearest whole, not cut to 45.
    EXPECT_EQ(BattleWindow::MileageText(0.456f), "46%");
    EXPECT_EQ(BattleWindow::MileageText(0), "0%");
    EXPECT_EQ(BattleWindow::MileageText(1), "100%");
    struct Zone {
        float d;
        int zone;
    };
    // The cases sit on both sides of each border: zone 1 starts between 0.158 and 0.159, zone 2
    // between 0.357 and 0.358.
    for (const Zone c :
         {Zone{0, 0}, Zone{0.158f, 0}, Zone{0.159f, 1}, Zone{0.357f, 1}, Zone{0.358f, 2}, Zone{0.5f, 2}}) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(EndWindow::Zone(c.d), c.zone);
    }
    // A fraction is kept, but a whole number shows no decimal point.
    EXPECT_EQ(EndWindow::FloatText(1.5f), "1.5");
    EXPECT_EQ(EndWindow::FloatText(2), "2");
    EXPECT_EQ(EndWindow::FloatText(151.5f), "151.5");
}

class EndWindowTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        CloseBootWindows();
    }
    static const AnythingItem* Row(AnythingId id) {
        return ConfigsManager::Instance().AnythingSet.GetItem(id);
    }
};

TEST_F(EndWindowTest, RankRewardsClampIntoTheListAndKillsAddTheirCoins) {
    const auto& byRank = Row(AnythingId::RankCoins)->intArray();
    const int perKill = Row(AnythingId::KillCoins)->intValue();
    // Ranks count from 1, so the list size is also the last rank with its own reward. Rank 0 takes
    // the first entry and ranks past the end take the last.
    const int last = static_cast<int>(byRank.size());
    EXPECT_EQ(EndWindow::CoinReward(1, 0), byRank.front());
    EXPECT_EQ(EndWindow::CoinReward(0, 0), byRank.front());
    EXPECT_EQ(EndWindow::CoinReward(last + 2, 0), byRank.back());
    EXPECT_EQ(EndWindow::CoinReward(1, 3), byRank.front() + 3 * perKill);
}

TEST_F(EndWindowTest, AMultipliedGrantPaysTheRemainderAtOnceAndATwentiethPerLandingIcon) {
    auto* end = dynamic_cast<EndWindow*>(UIManager::Singleton().Open("EndWindow", UILayer::HUD1));
    ASSERT_NE(end, nullptr);
    Frames(2);
    ASSERT_NE(end->uis, nullptr);
    const int coins = Archive::GetCoin();
    end->totalBaseReward = 101;
    end->curMultValue = 1.5f;
    end->onAdEnd();
    // 101 * 1.5 = 151.5 is paid as 152. The 12 that twenty icons cannot share equally is paid at
    // once, leaving 140, or 7 per icon.
    EXPECT_EQ(Archive::GetCoin(), coins + 12);  // 152 mod 20
    end->onNoThank();                           // a decline after the grant pays nothing more
    EXPECT_EQ(Archive::GetCoin(), coins + 12);
    // By now all twenty icons have landed, which completes the 152, and the window has closed
    // itself.
    Seconds(2.2f);
    EXPECT_EQ(Archive::GetCoin(), coins + 152);
    EXPECT_FALSE(UIManager::Singleton().IsOpen("EndWindow"));
}

}  // namespace
