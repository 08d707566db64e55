/*
 * Checks how a controller's selected page is changed, announced and applied to widgets, using the
 * window's "page" controller with its pages battle, car and shop. The fixture records each
 * announced page in a list, so a test can compare both the order and the number of change events.
 * Silent selection skips the event but still updates the bound widgets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

class ControllerTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        win = Show("Window");
        ASSERT_NE(win, nullptr);
        page = win->GetController("page");
        ASSERT_NE(page, nullptr);
        page->changed.Add([this](UiEvent& c) {
            auto* ctr = c.DataAs<Controller*>();
            // A payload of another type is recorded as "?", so it fails the comparison instead of
            // being read through a null pointer.
            changes.push_back(ctr ? (*ctr)->GetSelectedPage() : "?");
        });
    }

    Panel* win = nullptr;
    Controller* page = nullptr;
    std::vector<std::string> changes;
};

TEST_F(ControllerTest, PageChangesFireOnceAndOnlyWhenTheyChange) {
    EXPECT_EQ(page->GetSelectedPage(), "battle");
    page->SetSelectedPage("car");
    // Selecting the current page again must add nothing to the list; index 2 is the shop page.
    page->SetSelectedPage("car");
    page->SetSelectedIndex(2);
    EXPECT_EQ(changes, (std::vector<std::string>{"car", "shop"}));
    EXPECT_EQ(page->GetPreviousPage(), "car");

    page->SetSelectedPageSilently("battle");
    EXPECT_EQ(page->GetSelectedIndex(), 0);
    // Still the two earlier entries, as silent selection announces nothing.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ControllerTest, UnknownPageLogsAndKeepsTheSelection) {
    page->SetSelectedPage("garage");
    // Neither an unknown name nor an index out of range may move the selection or fire the event.
    page->SetSelectedIndex(7);
    EXPECT_EQ(page->GetSelectedPage(), "battle");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(log.Contains("has no page \"garage\""));
    EXPECT_TRUE(log.Contains("has no page index 7"));
}

TEST_F(ControllerTest, PageBindingsFollowThePageEvenWhenSelectedSilently) {
    Widget* close = win->GetChild("closeBtn");
    Widget* badge = win->GetChild("badge");
    Widget* title = win->GetChild("titleTxt");
    EXPECT_TRUE(close->IsShownByPages());
    page->SetSelectedPageSilently("car");
    EXPECT_FALSE(close->IsShownByPages());
    EXPECT_TRUE(close->IsVisible());  // the object's own flag is untouched
    EXPECT_EQ(title->GetText(), "Garage");
    page->SetSelectedPage("shop");
    EXPECT_TRUE(close->IsShownByPages());
    EXPECT_EQ(badge->GetXY(), engine::Vector2(600, 600));
    EXPECT_EQ(title->GetText(), "Hello");
    // A position set by code on a page is that page's value from then on.
    badge->SetXY(650, 650);
    page->SetSelectedPage("battle");
    EXPECT_EQ(badge->GetXY(), engine::Vector2(500, 500));
    // Leaving the page and coming back shows that 650 was stored for shop alone, while battle kept
    // its 500.
    page->SetSelectedPage("shop");
    EXPECT_EQ(badge->GetXY(), engine::Vector2(650, 650));
}

TEST_F(ControllerTest, RelatedButtonSelectsItsPageAndFollowsIt) {
    auto* tab = win->GetChild<Button>("carTab");
    EXPECT_FALSE(tab->IsSelected());
    // Tap takes window coordinates, so a point just inside the tab is converted first.
    const engine::Vector2 p = tab->LocalToGlobal({5, 5});
    Tap(p.x, p.y);
    EXPECT_EQ(page->GetSelectedPage(), "car");
    EXPECT_TRUE(tab->IsSelected());
    // The button and the controller update each other, yet one tap must produce one event.
    EXPECT_EQ(changes, (std::vector<std::string>{"car"}));
    page->SetSelectedPage("shop");
    EXPECT_FALSE(tab->IsSelected());
}
