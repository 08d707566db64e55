/*
 * Opens the chest reward window through ShowRewardsUseBaoXiang and steps game time to check when
 * and where each reward pops. Open keeps two views of the window: a handle that shows when the
 * object is gone, and the collected controls, whose list holds the placeholders while the popped
 * rewards sit directly under the root. The tests therefore compare two separate sets of panels.
 * The last two tests cover leaving early and the "again" button with its action.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/rewards/RewardsFixture.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainOpenBaoXiangWindowCollect.h"

namespace {

using engine::Vector2;
using engine::ui::Panel;
using RewardList = std::vector<RewardItem>;
using testing_support::ScriptedSdk;

class OpenBaoXiangWindowTest : public testing_support::RewardsFixture {
protected:
    // The assertion returns from this helper only, so after a failed open the test itself goes on
    // without fresh window and uis values.
    void Open(RewardList rewards, std::function<void()> again = nullptr) {
        UIManagerExtension::ShowRewardsUseBaoXiang(Ui(), rewards, "test", std::move(again));
        ASSERT_NE(Pane("OpenBaoXiangWindow"), nullptr);
        window = engine::Handle<BaseWindow>(Ui().GetWindow("OpenBaoXiangWindow"));
        uis = std::make_unique<MainOpenBaoXiangWindowCollect>(Pane("OpenBaoXiangWindow"));
    }
    // Child order is taken as pop order, which lets popped[i] be matched with the i-th reward.
    std::vector<Panel*> Popped() const { return Made(uis->root.Get(), "CommonReward3"); }
    int Placeholders() const { return uis->itemList->NumChildren(); }

    engine::Handle<BaseWindow> window;
    std::unique_ptr<MainOpenBaoXiangWindowCollect> uis;
};

TEST_F(OpenBaoXiangWindowTest, TheChestOpensThenPopsEachRewardIntoItsCell) {
    Open({{2, 100}, {3, 2}, {101, 1}});
    EXPECT_EQ(uis->stateCtr->GetSelectedPage(), "continue");
    EXPECT_EQ(uis->baoxiang.root->GetSortingOrder(), 10);

    // The checks bracket the pops: none at 1.7 s, then one, two and three at 1.8, 2.2 and 2.6 s.
    Seconds(1.7f);
    EXPECT_EQ(Placeholders(), 0);
    Seconds(0.1f);  // 1.8 s: the placeholders are laid out and the first reward popped
    EXPECT_EQ(Placeholders(), 3);
    EXPECT_EQ(Popped().size(), 1u);
    Seconds(0.4f);
    EXPECT_EQ(Popped().size(), 2u);
    Seconds(0.4f);
    ASSERT_EQ(Popped().size(), 3u);

    Seconds(1.0f);  // every move and scaling has ended
    const auto popped = Popped();
    const std::vector<std::string> titles{"100", "2", "1"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A popped panel is placed in root coordinates and a placeholder in list coordinates, so
        // the cell's corner is converted to the root before comparing.
        const Vector2 cell = uis->itemList->GetChildAt(i)->PointToWorld({0, 0}, uis->root.Get());
        EXPECT_NEAR(popped[i]->GetX(), cell.x, 0.01f);
        EXPECT_NEAR(popped[i]->GetY(), cell.y, 0.01f);
        EXPECT_FLOAT_EQ(popped[i]->GetScaleX(), 1);
        EXPECT_EQ(popped[i]->GetChild("title")->GetText(), titles[i]);
    }
    EXPECT_TRUE(Ui().IsOpen("OpenBaoXiangWindow"));
}

TEST_F(OpenBaoXiangWindowTest, AnUnknownItemKeepsAnEmptyPlaceholder) {
    Open({{9999, 1}, {2, 5}});
    Seconds(3.0f);
    EXPECT_EQ(Placeholders(), 2);
    const auto popped = Popped();
    ASSERT_EQ(popped.size(), 1u);
    // Item 9999 still takes cell 0, so the only popped reward must land on cell 1 and not move up.
    const Vector2 second = uis->itemList->GetChildAt(1)->PointToWorld({0, 0}, uis->root.Get());
    EXPECT_NEAR(popped[0]->GetX(), second.x, 0.01f);
    EXPECT_EQ(popped[0]->GetChild("title")->GetText(), "5");
}

TEST_F(OpenBaoXiangWindowTest, ClosingBeforeTheChestOpensStopsThePops) {
    for (const char* button : {"okBtn", "closeBtn"}) {
        SCOPED_TRACE(button);
        // Read again in each pass, because the first pass has already added 30.
        const std::int32_t coins = Archive::GetItemCount(2);
        Open({{2, 30}, {3, 1}});
        // The items are credited on opening, so closing early neither loses them nor adds them
        // twice.
        EXPECT_EQ(Archive::GetItemCount(2), coins + 30);
        Seconds(1.6f);
        TapInput(uis->root->GetChild(button));
        EXPECT_FALSE(Ui().IsOpen("OpenBaoXiangWindow"));
        // The fold-out keeps the window a moment past 1.75 s; it must add nothing meanwhile.
        Seconds(0.2f);
        // About 1.8 s after opening, the closed window still exists, so the empty list shows that
        // the pops were stopped and not merely destroyed with it.
        ASSERT_TRUE(window);
        EXPECT_EQ(Placeholders(), 0);
        EXPECT_TRUE(Popped().empty());
        Seconds(0.5f);
        EXPECT_FALSE(window);
        EXPECT_EQ(Archive::GetItemCount(2), coins + 30);
    }
}

TEST_F(OpenBaoXiangWindowTest, AgainClosesOnlyWhenAVideoIsReadyAndAlwaysRunsTheAction) {
    ScriptedSdk* channel = ScriptedSdk::Current();
    ASSERT_NE(channel, nullptr);
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        channel->videoReady = ready;
        int runs = 0;
        Open({{2, 5}}, [&runs] { ++runs; });
        EXPECT_EQ(uis->stateCtr->GetSelectedPage(), "again");
        TapInput(uis->againBtn.Get());
        EXPECT_EQ(runs, 1);
        // Without a video the window stays open, so the second pass sends its rewards and action
        // to a window that is already showing.
        EXPECT_EQ(Ui().IsOpen("OpenBaoXiangWindow"), !ready);
        Seconds(0.5f);
    }
}

}  // namespace
