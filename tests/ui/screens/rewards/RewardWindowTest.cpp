/*
 * Checks the plain reward list: its cells, its height, its self-closing timer and the ways a
 * player can close it. One test goes through ShowRewards, which also credits the items, and the
 * others send a payload straight to the window with Show. Time is then moved in steps placed just
 * before and after the 1.6 s limit. List and Pane look the window up by name on every call, since
 * it may have been closed or opened again in between.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/game_support/FingerTap.h"
#include "tests/ui/screens/rewards/RewardsFixture.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainCommonRewardCollect.h"
#include "ui/framework/bindings/MainRewardWindowCollect.h"

namespace {

using engine::ui::Panel;
using RewardList = std::vector<RewardItem>;

class RewardWindowTest : public testing_support::RewardsFixture {
protected:
    // Gives null when the window is missing, so tests assert on it before reading cells.
    engine::ui::ListView* List() {
        Panel* pane = Pane("RewardWindow");
        return pane ? pane->GetChild<engine::ui::ListView>("itemList") : nullptr;
    }
    // Skips ShowRewards and takes any payload type, which lets a test send something that is not a
    // reward list.
    void Show(const std::any& payload) { Ui().OpenWithMsg("RewardWindow", UILayer::HUD3, 3, payload); }
    static std::string Url(const std::string& item) { return UIManager::GetItemUrl("Main", item); }
};

TEST_F(RewardWindowTest, ListsEveryKnownEntryAndSizesTheListByAllEntries) {
    const std::int32_t dice = Archive::GetItemCount(3);
    UIManagerExtension::ShowRewards(Ui(), RewardList{{3, 2}, {9999, 5}, {101, 1}, {2, 10}}, nullptr, "test",
                                    false);
    EXPECT_EQ(Archive::GetItemCount(3), dice + 2);
    ASSERT_TRUE(Ui().IsOpen("RewardWindow"));
    engine::ui::ListView* list = List();
    ASSERT_NE(list, nullptr);
    // Four entries make two rows, although the unknown item shows no cell.
    EXPECT_FLOAT_EQ(list->GetHeight(), 444);
    // Cells are packed without a gap for the unknown id 9999, so the expected rows below are
    // indexed by cell and not by entry.
    ASSERT_EQ(list->NumChildren(), 3);
    const std::vector<std::pair<std::int32_t, std::string>> shown{{3, "2"}, {101, "1"}, {2, "10"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MainCommonRewardCollect cell(static_cast<Panel*>(list->GetChildAt(i)));
        const itemItem* row = ConfigsManager::Instance().itemSet.GetItem(shown[i].first);
        EXPECT_EQ(cell.iconLoader->GetUrl(), Url(row->icon()));
        EXPECT_EQ(cell.bgLoader->GetUrl(), Url(row->bgIcon()));
        EXPECT_EQ(cell.titleTxt->GetText(), shown[i].second);
    }
}

TEST_F(RewardWindowTest, AnotherListReplacesTheCells) {
    struct Case {
        std::any payload;
        float height;
        int cells;
    };
    // Each started row of three entries adds 222: one or three entries give 222, and the four of
    // the test above give 444. An empty list and a payload of another type both leave no cells and
    // no height.
    for (const Case& c :
         {Case{RewardList{{3, 1}, {4, 2}, {101, 3}}, 222, 3}, Case{RewardList{{3, 7}}, 222, 1},
          Case{RewardList{}, 0, 0}, Case{std::string("no list"), 0, 0}}) {
        // The window is not closed between cases, so every case after the first also shows that
        // the cells of the previous one are removed.
        Show(c.payload);
        ASSERT_NE(List(), nullptr);
        EXPECT_FLOAT_EQ(List()->GetHeight(), c.height);
        EXPECT_EQ(List()->NumChildren(), c.cells);
    }
}

TEST_F(RewardWindowTest, ClosesItself1_6SecondsAfterShowingEvenWhenMessagedAgain) {
    Show(RewardList{{3, 1}});
    Seconds(1.0f);
    Show(RewardList{{4, 2}, {3, 1}});
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->NumChildren(), 2);
    // The window is still open at 1.55 s and closed at 1.65 s, counted from the first Show. Had
    // the message at 1.0 s restarted the timer, it would stay until 2.6 s.
    Seconds(0.55f);
    EXPECT_TRUE(Ui().IsOpen("RewardWindow"));
    Seconds(0.1f);
    EXPECT_FALSE(Ui().IsOpen("RewardWindow"));
    Seconds(0.5f);
    EXPECT_EQ(Ui().GetWindow("RewardWindow"), nullptr);
}

TEST_F(RewardWindowTest, ALateTimerOfAClosedListDoesNotCloseTheNextOne) {
    Show(RewardList{{3, 1}});
    // The first list closes at 1.45 s and the second opens at 1.5 s. The check at 2.0 s lies past
    // the first timer's 1.6 s but well before the second list's own end at 3.1 s.
    Seconds(1.45f);
    Ui().Close("RewardWindow");
    Seconds(0.05f);
    Show(RewardList{{4, 1}});
    // The first list's 1.6 s pass while its fold-out still runs.
    Seconds(0.5f);
    EXPECT_TRUE(Ui().IsOpen("RewardWindow"));
}

TEST_F(RewardWindowTest, ClosesByButtonBackKeyOrMask) {
    // Each way only performs the input; the loop below opens a new window for it and checks the
    // result.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"closeBtn",
         [this] {
             const MainRewardWindowCollect uis(Pane("RewardWindow"));
             TapInput(uis.closeBtn.Get());
         }},
        {"back key", [] { Ui().OnKeyDown(27); }},
        {"mask", [this] {
             // A corner of the screen, outside the panel: only the dark mask is there.
             engine::ui::Widget* mask = Ui().GetWindow("RewardWindow")->GetChild("__bgmask__");
             if (testing_support::FingerTap::PressAt(mask, mask->GlobalToLocal({5, 5}))) Frames(3);
         }}};
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Show(RewardList{{3, 1}});
        // Also well short of 1.6 s, so the window's own timer cannot be what closes it.
        Seconds(0.6f);  // past the drop-in animation
        ASSERT_TRUE(Ui().IsWindowOpenAnimationCmp("RewardWindow"));
        close();
        Frames(1);
        EXPECT_FALSE(Ui().IsOpen("RewardWindow"));
        // Lets the fold-out end before the next way opens the window again.
        Seconds(0.5f);
    }
}

}  // namespace
