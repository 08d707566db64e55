/*
 * Opens the offline reward window in the booted game and checks what it shows, what it pays and
 * when it pays nothing. A test sends the minutes away with the opening message, reads the labels
 * through the window's bindings, then clicks or presses back. Coins live in the shared archive, so
 * payments are checked as a difference from a balance read just before the action.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextField.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/daily/DailyFixture.h"
#include "ui/framework/bindings/MainOfflineRewardWindowCollect.h"
#include "ui/screens/daily/OfflineRewardWindow.h"

namespace {

using testing_support::ScriptedSdk;

class OfflineRewardWindowTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
    }
    // Message 1 carries the minutes as an int, and the amounts are already filled in when
    // OpenWithMsg returns. The expectations here do not stop a test, so callers assert the
    // returned pointer before using it.
    OfflineRewardWindow* OpenAway(std::int32_t minutes) {
        Ui().OpenWithMsg("OfflineRewardWindow", UILayer::HUD1, 1, minutes);
        auto* window = dynamic_cast<OfflineRewardWindow*>(Ui().GetWindow("OfflineRewardWindow"));
        EXPECT_NE(window, nullptr);
        EXPECT_NE(window ? window->uis.get() : nullptr, nullptr);
        return window;
    }
};

TEST_F(OfflineRewardWindowTest, TheCloseButtonPaysTheBaseAmountForUpToADay) {
    struct Case {
        std::int32_t minutes, base, video;
    };
    // The base is 500 plus 2 per minute, capped at 1440 minutes: 5 gives 510, 1440 gives 3380, and
    // 5000 gives 3380 again. The video amount is five times that, so 510 becomes 2550.
    for (const Case c : {Case{5, 510, 2550}, Case{1440, 3380, 16900}, Case{5000, 3380, 16900}}) {
        SCOPED_TRACE(c.minutes);
        OfflineRewardWindow* window = OpenAway(c.minutes);
        ASSERT_NE(window, nullptr);
        const MainOfflineRewardWindowCollect& uis = *window->uis;
        EXPECT_EQ(uis.coinCountTxt->GetText(), std::to_string(c.base));
        EXPECT_EQ(uis.doubleBtn->GetTitle(), std::to_string(c.video));
        EXPECT_EQ(uis.doubleBtn->GetChild("multTxt")->GetText(), "x5");
        // The text keeps the real minutes.
        EXPECT_EQ(uis.descTxt->GetText(), TableExtension::GetLanguageTextFormat(1702, c.minutes));
        EXPECT_NE(uis.descTxt->GetText().find(std::to_string(c.minutes)), std::string::npos);

        const int coins = Archive::GetCoin();
        // The coins fly from getBtn although closeBtn is clicked. The point is read first because
        // the click closes the window.
        const engine::Vector2 from = UIManagerExtension::FlyStartOf(uis.getBtn.Get()).first;
        Click(uis.closeBtn.Get());
        EXPECT_EQ(Archive::GetCoin(), coins + c.base);
        EXPECT_EQ(LastShownRewards(), (UIManagerExtension::RewardList{{2, c.base}}));
        EXPECT_EQ(LastFlightStart(), from);
        EXPECT_FALSE(Ui().IsOpen("OfflineRewardWindow"));
        Seconds(1.0f);
    }
}

TEST_F(OfflineRewardWindowTest, TheVideoPaysFiveTimesOnlyWhenItFinishes) {
    OfflineRewardWindow* window = OpenAway(5);
    ASSERT_NE(window, nullptr);
    const int coins = Archive::GetCoin();

    Channel().videoOutcome = ScriptedSdk::VideoOutcome::Fail;
    Click(window->uis->doubleBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins);
    EXPECT_TRUE(Ui().IsOpen("OfflineRewardWindow"));

    Channel().videoOutcome = ScriptedSdk::VideoOutcome::Reward;
    Click(window->uis->doubleBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins + 2550);
    // Both tries are listed, so the failed one did ask for a video and was not simply ignored.
    EXPECT_EQ(Channel().videoPlacements, (std::vector<std::string>{"OfflineReward", "OfflineReward"}));
    EXPECT_FALSE(Ui().IsOpen("OfflineRewardWindow"));
}

TEST_F(OfflineRewardWindowTest, TheBackKeyClosesWithoutCoins) {
    ASSERT_NE(OpenAway(30), nullptr);
    const int coins = Archive::GetCoin();
    BackKey();
    EXPECT_FALSE(Ui().IsOpen("OfflineRewardWindow"));
    EXPECT_EQ(Archive::GetCoin(), coins);
    EXPECT_TRUE(LastShownRewards().empty());
}

TEST_F(OfflineRewardWindowTest, AMessageWithoutMinutesLeavesTheAmountsAlone) {
    OfflineRewardWindow* window = OpenAway(60);
    ASSERT_NE(window, nullptr);
    // A text payload and a message id other than 1 must both leave the base at 620, which is 500 +
    // 2 * 60.
    Ui().SendMessage("OfflineRewardWindow", 1, std::string("60"));
    Ui().SendMessage("OfflineRewardWindow", 2, 9999);
    EXPECT_TRUE(log.Contains("without the minutes offline"));
    EXPECT_EQ(window->baseRewad, 620);
    // A negative count never takes coins away.
    Ui().SendMessage("OfflineRewardWindow", 1, -30);
    // Minus 30 minutes counts as zero; put straight into the sum it would give 440.
    EXPECT_EQ(window->baseRewad, 500);
}

}  // namespace
