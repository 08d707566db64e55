/*
 * Checks the toast that shows short tips: its text, its one-second life and its reuse. Each new
 * tip replaces the text and restarts the second, and an expired toast is hidden while its window
 * object stays for the next tip. Tips go in as text or as a language id through ShowTip.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/design_tables/TableExtension.h"
#include "tests/ui/screens/rewards/RewardsFixture.h"
#include "ui/framework/UIManagerExtension.h"

namespace {

class TipsWindowTest : public testing_support::RewardsFixture {
protected:
    // The marker text keeps a missing toast apart from one that shows an empty text.
    static std::string Tip() {
        engine::ui::Panel* pane = Pane("TipsWindow");
        return pane ? pane->GetChild("tipTxt")->GetText() : "<no toast>";
    }
};

TEST_F(TipsWindowTest, ShowsTheTextAndHidesOneSecondAfterTheLastTip) {
    UIManagerExtension::ShowTip(Ui(), std::string("first"));
    const BaseWindow* toast = Ui().GetWindow("TipsWindow");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(Tip(), "first");

    Seconds(0.7f);
    UIManagerExtension::ShowTip(Ui(), std::string("second"));
    EXPECT_EQ(Tip(), "second");
    // This is 1.6 s after the first tip but 0.9 s after the second, so only a restarted timer
    // keeps the toast open.
    Seconds(0.9f);
    EXPECT_TRUE(Ui().IsOpen("TipsWindow"));
    Seconds(0.2f);
    EXPECT_FALSE(Ui().IsOpen("TipsWindow"));
    // Hidden, not closed: the next tip shows the same toast again.
    EXPECT_EQ(Ui().GetWindow("TipsWindow"), toast);

    UIManagerExtension::ShowTip(Ui(), std::string("third"));
    EXPECT_TRUE(Ui().IsOpen("TipsWindow"));
    EXPECT_EQ(Ui().GetWindow("TipsWindow"), toast);
    EXPECT_EQ(Tip(), "third");
    Seconds(1.1f);
    EXPECT_FALSE(Ui().IsOpen("TipsWindow"));
}

TEST_F(TipsWindowTest, ALanguageIdShowsItsTextAndANonTextPayloadAnEmptyToast) {
    UIManagerExtension::ShowTip(Ui(), 1201);
    const std::string expected = TableExtension::GetLanguageText(Ui().curLanguage, 1201);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Tip(), expected);

    // Sent directly, a number is not looked up as a language id as it is in ShowTip.
    Ui().OpenWithMsg("TipsWindow", UILayer::Notice, 1, 42);
    EXPECT_EQ(Tip(), "");
    Seconds(1.1f);
    EXPECT_FALSE(Ui().IsOpen("TipsWindow"));
}

}  // namespace
