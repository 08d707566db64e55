/*
 * Checks that FingerTap presses what a touch can reach and refuses the rest with a message naming
 * the obstacle. The fixture lays out one reachable button and several blocked ones on the root
 * panel and counts clicks per widget. A test asks for a finding, presses, runs a few frames so the
 * stage can process the touch, and then reads the counts.
 */
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "tests/game_support/FingerTap.h"
#include "tests/support/EngineFixture.h"

using namespace engine::ui;
using testing_support::FingerTap;

namespace {

// A window of the test package with four buttons: one plain, one hidden by its page, one moved
// off the screen and one in a box that another box covers; and a box hidden by its own flag.
class FingerTapTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NE(Package::AddPackage((std::filesystem::path(UI_TEST_DATA_DIR) / "TestMain").string()),
                  nullptr);
        Stage::SetScreenSize(750, 1334);
        win = Add("Window", "win");
        ASSERT_NE(win, nullptr);
        plain = win->GetChild("okBtn");
        paged = win->GetChild("closeBtn");
        offScreen = win->GetChild("carTab");
        ASSERT_TRUE(plain && paged && offScreen);
        // Selecting this page is what hides closeBtn, while its own visible flag is left alone.
        win->GetController("page")->SetSelectedPage("car");
        // Moves the button past the left edge, so its middle has a negative x.
        offScreen->SetXY(-400, 1200);
        under = Add("Holder", "under");
        under->SetXY(100, 900);
        cover = Add("Holder", "cover");
        // Same spot as under but added later, so it lies on top and takes the touches meant for
        // under/inner.
        cover->SetXY(100, 900);
        cover->SetOpaque(true);
        hidden = Add("Holder", "hidden");
        hidden->SetXY(420, 900);
        hidden->SetVisible(false);
        // The cover is counted too, so a tap that lands on it instead of the control is noticed.
        for (Widget* w : std::initializer_list<Widget*>{plain, paged, offScreen, under->GetChild("inner"),
                                                        cover, hidden->GetChild("inner")})
            w->clicked.Add([this, w] { clicks[w]++; });
    }
    // The name is set on the child of the root, so it becomes the first part of the path in
    // messages. The result is null when the object is not a panel.
    Panel* Add(const std::string& item, const std::string& name) {
        Widget* added = RootPanel::Get()->AddChild(Package::CreateObject("TestMain", item));
        if (added) added->SetName(name);
        return added ? added->As<Panel>() : nullptr;
    }
    int Clicks(Widget* w) { return clicks[w]; }

    Panel* win = nullptr;
    Panel* under = nullptr;
    Panel* cover = nullptr;
    Panel* hidden = nullptr;
    Widget* plain = nullptr;
    Widget* paged = nullptr;
    Widget* offScreen = nullptr;
    // An entry appears on a widget's first click or when Clicks asks about it.
    std::map<Widget*, int> clicks;
};

TEST_F(FingerTapTest, APlainButtonIsPressedThroughTheInputSource) {
    EXPECT_EQ(FingerTap::Finding(plain), "");
    EXPECT_TRUE(FingerTap::Press(plain));
    EXPECT_EQ(Clicks(plain), 0);  // the finger reaches the stage only in the next frames
    Frames(3);
    EXPECT_EQ(Clicks(plain), 1);
}

TEST_F(FingerTapTest, ATapThatWouldLandElsewhereFailsNamingTheControlAndWhatItMeets) {
    struct Case {
        Widget* control;
        std::string finding;
    };
    // The texts are only the fixed parts of the findings; coordinates are left out so the layout
    // may shift.
    const Case cases[] = {
        {under->GetChild("inner"), "under/inner is covered: a touch at its middle"},
        {paged, "win/closeBtn is hidden by its page (itself is not shown on the current page)"},
        {offScreen, "win/carTab is off-screen: its middle"},
        {hidden->GetChild("inner"), "hidden/inner is hidden (its parent hidden is not visible)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FingerTap::PathOf(c.control));
        EXPECT_NE(FingerTap::Finding(c.control).find(c.finding), std::string::npos)
            << FingerTap::Finding(c.control);
        // Starts as true, so the check below proves that Press really returned false.
        bool pressed = true;
        // Catches the failure that Press adds and checks its text, so an expected refusal does not
        // fail this test.
        EXPECT_NONFATAL_FAILURE(pressed = FingerTap::Press(c.control), c.finding);
        EXPECT_FALSE(pressed);
    }
    EXPECT_NE(FingerTap::Finding(under->GetChild("inner")).find("lands on cover"), std::string::npos);
    // A refused tap feeds nothing: neither the control nor what covers it is pressed.
    Frames(3);
    // With no click at all the map is empty and the loop passes; a single stray click adds an
    // entry with a count of 1 and fails here.
    for (const auto& [widget, count] : clicks) EXPECT_EQ(count, 0) << FingerTap::PathOf(widget);
}

TEST_F(FingerTapTest, TheCoveredButtonIsPressedOnceItsCoverGoes) {
    Widget* inner = under->GetChild("inner");
    // With the cover invisible the same touch point falls through to the button, with nothing else
    // changed.
    cover->SetVisible(false);
    EXPECT_EQ(FingerTap::Finding(inner), "");
    EXPECT_TRUE(FingerTap::Press(inner));
    Frames(3);
    EXPECT_EQ(Clicks(inner), 1);
}

TEST_F(FingerTapTest, ACoverThatHandsTapsOnLetsTheTapThroughToItOnly) {
    Widget* inner = under->GetChild("inner");
    // Both conditions are needed: the touch must land in the cover and the control asked about
    // must be inner.
    const FingerTap::PassOn coverHandsOn = [&](const Widget* hit, const Widget* control) {
        return FingerTap::Contains(cover, hit) && control == inner;
    };
    EXPECT_EQ(FingerTap::Finding(inner, coverHandsOn), "");
    // This hand-on agrees to everything, yet the page check refuses first and it is never asked.
    EXPECT_NE(FingerTap::Finding(paged, [](const Widget*, const Widget*) { return true; }), "")
        << "a hand-on does not lift a page or a flag";
    // The hand-on only lifts the refusal; it does not redirect the touch, so the click is counted
    // on the cover.
    EXPECT_TRUE(FingerTap::Press(inner, coverHandsOn));
    Frames(3);
    EXPECT_EQ(Clicks(cover), 1);  // the finger lands on the cover, which hands the tap on
}

}  // namespace
