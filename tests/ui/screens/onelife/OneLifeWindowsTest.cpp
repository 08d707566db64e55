#include <algorithm>

#include <gtest/gtest.h>

#include <chrono>
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "tests/ui/screens/boss/RoadModeWindowsFixture.h"
#include "ui/framework/bindings/MainOneLifePassEndWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassFailWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassFunctionTipWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassInfoWindowCollect.h"
#include "ui/screens/onelife/OneLifePassEndWindow.h"
#include "ui/screens/onelife/OneLifePassFailWindow.h"
#include "ui/screens/onelife/OneLifePassInfoWindow.h"
#include "ui/screens/onelife/OneLifePassTipWindow.h"

namespace {

class OneLifeWindowsTest : public testing_support::RoadModeWindowsFixture {
protected:
    void SetUp() override {
        RoadModeWindowsFixture::SetUp();
        Archive::SetOneLifePassActiveIndex(0);
        Archive::ResetOneLifePass();
    }
    static void Cleared(int n) {
        Archive::ResetOneLifePass();
        for (int i = 0; i < n; ++i) Archive::AddOneLifePassCmpLevelCount();
    }
};

// A won stage pays a count drawn from its reward row's range, once or twice over after the video;
// the eighth stage names the next one, the ninth the end of the pass and resets the run.
TEST_F(OneLifeWindowsTest, AWonStagePaysItsRewardAndTheNinthEndsThePass) {
    struct Case {
        int clearedWhenShown;
        bool video;
        int buttonText;
        int clearedAfter;
    };
    for (const Case c : {Case{7, false, 1918, 8}, Case{0, true, 1918, 1}, Case{8, false, 1919, 0}}) {
        SCOPED_TRACE(c.clearedWhenShown);
        Cleared(c.clearedWhenShown);
        auto* window = Open<OneLifePassEndWindow>("OneLifePassEndWindow");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->rewardCfg, nullptr);
        const auto& range = window->rewardCfg->count();
        EXPECT_GE(window->rewardCount, range[0]);
        if (range.size() > 1 && range[1] > range[0]) {
            EXPECT_LT(window->rewardCount, range[1]);
        }
        EXPECT_EQ(window->uis->endBtn->GetTitle(), TableExtension::GetLanguageText(c.buttonText));
        Archive::AddOneLifePassCmpLevelCount();  // as the scene does after opening the window
        const int item = window->rewardCfg->itemId();
        const int before = Archive::GetItemCount(item);
        const int paid = window->rewardCount * (c.video ? 2 : 1);
        if (c.video)
            window->uis->adGetBtn->clicked.Call();
        else
            window->uis->endBtn->clicked.Call();
        window->uis->end1Btn->clicked.Call();  // a second press pays nothing more
        Frames(30);
        EXPECT_EQ(Archive::GetItemCount(item), before + paid);
        EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), c.clearedAfter);
        EXPECT_FALSE(Ui().IsOpen("OneLifePassEndWindow"));
    }
}

// The lost screen offers revives while some are left, each revive uses one, and ending the run
// resets it.
TEST_F(OneLifeWindowsTest, TheLostScreenRevivesWhileRevivesLastAndEndsTheRun) {
    Cleared(3);
    const challengeItem* row = OneLifePassScene::CurrentChallenge();
    ASSERT_NE(row, nullptr);
    for (int left = Archive::GetOneLifePassRebirthAdCount(); left >= 0; --left) {
        SCOPED_TRACE(left);
        auto* window = Open<OneLifePassFailWindow>("OneLifePassFailWindow");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->uis->haveAdCountCtr->GetSelectedPage(), left > 0 ? "yes" : "no");
        const auto& cars = row->reviveRandomCarIds();
        EXPECT_NE(std::find(cars.begin(), cars.end(), window->tryCarId), cars.end());
        window->uis->adBtn->clicked.Call();
        Frames(2);
        EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), std::max(left - 1, 0));
        EXPECT_FALSE(Ui().IsOpen("OneLifePassFailWindow"));
    }
    auto* window = Open<OneLifePassFailWindow>("OneLifePassFailWindow");
    ASSERT_NE(window, nullptr);
    window->uis->exitBtn->clicked.Call();
    Frames(2);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), 0);
    EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), 3);
}

// The pass opens once the player has passed enough levels and its first delay is over.
void OpenThePass(ManualWallClock& clock) {
    const auto& tables = ConfigsManager::Instance().AnythingSet;
    for (int i = 0; i < tables.GetItem(AnythingId::OneLifePassMinLevels)->intValue(); ++i)
        Archive::AddPassLevelCount();
    clock.Advance(
        std::chrono::hours(24 * tables.GetItem(AnythingId::OneLifePassFirstDelayDays)->intValue() + 1));
    int time = 0;
    int index = 0;
    ASSERT_TRUE(Archive::UpdateOneLifePassActiveState(time, index));
    ASSERT_LE(time, 0);
}

// While the pass is open the overview stays: play spends a try and starts the run, a started run
// goes on without one, and with no try left play does nothing; the ninth stage lists all its rewards.
TEST_F(OneLifeWindowsTest, TheOverviewSpendsATryOnlyToStartARun) {
    OpenThePass(*clock);
    const int max =
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::OneLifePassMaxTries)->intValue();
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), max);
    auto* window = Open<OneLifePassInfoWindow>("OneLifePassInfoWindow");
    ASSERT_NE(window, nullptr);
    Frames(2);
    EXPECT_TRUE(Ui().IsOpen("OneLifePassInfoWindow"));
    EXPECT_EQ(window->uis->haveLifeCountCtr->GetSelectedPage(), "yes");
    auto* last = dynamic_cast<engine::ui::Panel*>(window->uis->itemList->GetChildAt(8));
    ASSERT_NE(last, nullptr);
    auto* rewards = last->GetChild<engine::ui::ListView>("itemList");
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->NumChildren(),
              static_cast<int>(OneLifePassScene::ChallengeOfStage(8)->rewardIds().size()));

    window->Play();
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), max - 1);
    EXPECT_TRUE(Archive::IsOneLifePassCurIndexStart());
    window = Open<OneLifePassInfoWindow>("OneLifePassInfoWindow");
    ASSERT_NE(window, nullptr);
    window->Play();  // the started run goes on
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), max - 1);

    Archive::ResetOneLifePass();
    while (Archive::GetOneLifePassTiaoZhanCount() > 0) Archive::SubOneLifePassTiaoZhanCount();
    window = Open<OneLifePassInfoWindow>("OneLifePassInfoWindow");
    ASSERT_NE(window, nullptr);
    Frames(2);
    EXPECT_EQ(window->uis->haveLifeCountCtr->GetSelectedPage(), "no");
    window->Play();
    EXPECT_FALSE(Archive::IsOneLifePassCurIndexStart());
    EXPECT_TRUE(Ui().IsOpen("OneLifePassInfoWindow"));

    // The introduction refills to the maximum, never past it.
    auto* intro = Open<OneLifePassFunctionTipWindow>("OneLifePassFunctionTipWindow");
    ASSERT_NE(intro, nullptr);
    TapInput(intro->uis->closeBtn.Get());
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), max);
}

}  // namespace
