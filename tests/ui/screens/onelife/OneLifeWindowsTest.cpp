#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "tests/ui/screens/boss/RoadModeWindowsFixture.h"
#include "ui/framework/bindings/MainOneLifePassEndWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassFailWindowCollect.h"
#include "ui/screens/onelife/OneLifePassEndWindow.h"
#include "ui/screens/onelife/OneLifePassFailWindow.h"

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
            window->uis->adGetBtn->onClick.Call();
        else
            window->uis->endBtn->onClick.Call();
        window->uis->end1Btn->onClick.Call();  // a second press pays nothing more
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
        window->uis->adBtn->onClick.Call();
        Frames(2);
        EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), std::max(left - 1, 0));
        EXPECT_FALSE(Ui().IsOpen("OneLifePassFailWindow"));
    }
    auto* window = Open<OneLifePassFailWindow>("OneLifePassFailWindow");
    ASSERT_NE(window, nullptr);
    window->uis->exitBtn->onClick.Call();
    Frames(2);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), 0);
    EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), 3);
}

}  // namespace
