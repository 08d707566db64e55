/*
 * Checks the window that flies reward icons from a start point to their counters. Rewards reach it
 * as a message with a payload: one kind carries items and amounts, another a number of dice. Each
 * message adds its own icons and one label to those already in flight, and they remove themselves
 * when their paths end. The tests count these children, read their positions as time is stepped,
 * and send payloads that must fly nothing.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "tests/ui/screens/rewards/RewardsFixture.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/screens/rewards/ItemFlyWindow.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::ui::Panel;

// The default start and spread that the reward helper uses, so the expected positions follow if
// those defaults change.
constexpr Vector2 kStart = UIManagerExtension::defaultFlyStart;
constexpr Vector2 kSpread = UIManagerExtension::defaultFlySize;

class ItemFlyWindowTest : public testing_support::RewardsFixture {
protected:
    // The list is collected anew on each call. Its pointers hold only while the icons fly, so a
    // test that steps time has to ask again or keep handles.
    std::vector<Panel*> Icons() { return Made(Pane("ItemFlyWindow"), "FlyComponent"); }
    std::vector<Panel*> Labels() { return Made(Pane("ItemFlyWindow"), "FlyCount"); }
    static std::string PageOf(Panel* icon) { return icon->GetController("icon")->GetSelectedPage(); }
    void Fly(std::vector<RewardItem> rewards) {
        UIManagerExtension::ShowRewards(Ui(), rewards, nullptr, "test", false);
    }
    // Dice go straight to the window as message 2 with a payload type of their own, while item
    // rewards use message 1.
    void FlyDice(std::int32_t dice) {
        Ui().OpenWithMsg("ItemFlyWindow", UILayer::Notice, 2,
                         ItemFlyWindow::DicePayload{{Vector3(kStart, 0), Vector3(kSpread, 0)}, dice});
    }
};

TEST_F(ItemFlyWindowTest, IconCountFollowsTheAmountAndTheLabelShowsIt) {
    struct Case {
        std::int32_t itemId, count;
        std::size_t icons;
        const char* page;
    };
    // There is one icon per ten items, held between 5 and 50: 60 coins give 6, 3 diamonds are
    // raised to 5, and 1000 diamonds would give 100 but stop at 50.
    for (const Case& c : {Case{2, 49, 5, "coin"}, Case{2, 60, 6, "coin"}, Case{1, 1000, 50, "diamond"},
                          Case{1, 3, 5, "diamond"}}) {
        SCOPED_TRACE(c.count);
        Fly({{c.itemId, c.count}});
        const auto icons = Icons();
        ASSERT_EQ(icons.size(), c.icons);
        for (Panel* icon : icons) {
            EXPECT_EQ(PageOf(icon), c.page);
            // No frame has run since the message, so the icons have not left the start yet.
            EXPECT_EQ(icon->GetXY(), kStart);
        }
        const auto labels = Labels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->GetChild("countTxt")->GetText(), "+" + std::to_string(c.count));
        EXPECT_EQ(labels[0]->GetSortingOrder(), 10);
        EXPECT_EQ(labels[0]->GetXY(), kStart);

        // Every path has ended after 0.6 + 1.1 s, the label after 1.3 s; the window stays.
        Seconds(1.8f);
        EXPECT_TRUE(Icons().empty());
        EXPECT_TRUE(Labels().empty());
        EXPECT_TRUE(Ui().IsOpen("ItemFlyWindow"));
    }
}

TEST_F(ItemFlyWindowTest, DiceFlyAsDiceIconsClampedToFiveToFifty) {
    // Dice get one icon each instead of one per ten, with the same limits: 3 becomes 5, 12 stays
    // and 80 becomes 50. The label still shows the real amount.
    for (const auto& [dice, icons] : std::map<std::int32_t, std::size_t>{{3, 5}, {12, 12}, {80, 50}}) {
        SCOPED_TRACE(dice);
        FlyDice(dice);
        ASSERT_EQ(Icons().size(), icons);
        for (Panel* icon : Icons()) EXPECT_EQ(PageOf(icon), "shaizi");
        ASSERT_EQ(Labels().size(), 1u);
        EXPECT_EQ(Labels()[0]->GetChild("countTxt")->GetText(), "+" + std::to_string(dice));
        Seconds(1.5f);  // 0.3 + 1.1 s at most
        EXPECT_TRUE(Icons().empty());
    }
}

TEST_F(ItemFlyWindowTest, IconsBurstWithinTheSpreadThenLandOnTheirCounter) {
    Fly({{2, 50}, {1, 50}});
    Panel* pane = Pane("ItemFlyWindow");
    ASSERT_NE(pane, nullptr);
    const Vector2 coinTarget = pane->GetChild("coinBtn")->GetXY();
    const Vector2 diamondTarget = pane->GetChild("diamondBtn")->GetXY();

    // The raw pointer serves as the key, and the handle tells whether the icon still exists. The
    // page is stored now because it cannot be read once the icon is gone.
    std::map<Panel*, std::pair<std::string, engine::Handle<Panel>>> icons;
    for (Panel* icon : Icons()) icons[icon] = {PageOf(icon), engine::Handle<Panel>(icon)};
    // Fifty of each item make five icons each.
    ASSERT_EQ(icons.size(), 10u);

    // No burst move ends before 0.3 s, so until then every icon is inside the spread.
    Seconds(0.25f);
    bool moved = false;
    for (auto& [icon, info] : icons) {
        const Vector2 p = icon->GetXY();
        EXPECT_LE(std::abs(p.x - kStart.x), kSpread.x);
        EXPECT_LE(std::abs(p.y - kStart.y), kSpread.y);
        // Icons that never left the start would also pass the spread check, so at least one has to
        // have moved.
        moved = moved || p != kStart;
    }
    EXPECT_TRUE(moved);

    std::map<Panel*, Vector2> last;
    for (int frame = 0; frame < 120; ++frame) {
        // The position is saved before the frame is stepped, as the icon may be removed in that
        // frame. The last saved one is therefore slightly short of the counter, hence the
        // tolerance of 3 below.
        for (auto& [icon, info] : icons)
            if (info.second) last[icon] = icon->GetXY();
        Frames(1);
    }
    for (auto& [icon, info] : icons) {
        EXPECT_FALSE(info.second) << "an icon is still flying";
        const Vector2 target = info.first == "coin" ? coinTarget : diamondTarget;
        EXPECT_NEAR(last[icon].x, target.x, 3.0f);
        EXPECT_NEAR(last[icon].y, target.y, 3.0f);
    }
}

TEST_F(ItemFlyWindowTest, ASecondMessageFliesWhileTheFirstIconsStillFly) {
    Fly({{2, 50}});
    Seconds(0.5f);  // no icon can be home before 0.3 + 0.5 s
    Fly({{1, 60}});
    // The five coin icons are still there and 60 diamonds add six; each message also has its own
    // label.
    EXPECT_EQ(Icons().size(), 11u);
    EXPECT_EQ(Labels().size(), 2u);
}

TEST_F(ItemFlyWindowTest, NothingFliesForUnknownItemsOrAPayloadWithoutTwoPoints) {
    Fly({{9999, 100}});
    EXPECT_TRUE(Icons().empty());
    EXPECT_TRUE(Labels().empty());

    Ui().OpenWithMsg("ItemFlyWindow", UILayer::Notice, 1,
                     UIManagerExtension::FlyPayload{{Vector3(kStart, 0)}, {{2, 100}}});
    // The item is valid here, but the payload has one point instead of two, so nothing flies and
    // the reason is logged.
    EXPECT_TRUE(Icons().empty());
    EXPECT_TRUE(log.Contains("ItemFlyWindow: the flight needs a start and a spread"));

    // A payload of the wrong type and a message number the window does not handle are both ignored
    // without an icon.
    Ui().OpenWithMsg("ItemFlyWindow", UILayer::Notice, 1, std::string("not a flight"));
    Ui().OpenWithMsg("ItemFlyWindow", UILayer::Notice, 7, ItemFlyWindow::DicePayload{});
    EXPECT_TRUE(Icons().empty());
}

TEST_F(ItemFlyWindowTest, NeverTopAndRebuiltAfterAForcedCloseAll) {
    Fly({{2, 10}});
    EXPECT_NE(Ui().GetTopWindow(), "ItemFlyWindow");
    // An unforced close-all spares this window. The forced one removes it, and the lookup after
    // one more frame finds nothing.
    Ui().CloseAllWindow(false);
    EXPECT_TRUE(Ui().IsOpen("ItemFlyWindow"));

    Ui().CloseAllWindow(true);
    Frames(1);
    EXPECT_EQ(Ui().GetWindow("ItemFlyWindow"), nullptr);
    // The next reward has to create the window again; ten coins give the minimum of five icons.
    Fly({{2, 10}});
    EXPECT_EQ(Icons().size(), 5u);
}

}  // namespace
