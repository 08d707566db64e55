/*
 * Boots the lobby in English, taps through to the garage page and measures it as drawn. Saved data
 * is prepared before the page opens, since it decides whether the page shows an owned or an
 * unowned car. Texts are laid out with the window's fonts and their glyph rectangles compared with
 * their fields, with each other's fields and with nearby pictures. The last test taps through the
 * whole car list and compares the grade marks with the design table.
 */
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "tests/e2e/LobbyFixture.h"
#include "tests/engine/ui/FontFiles.h"
#include "tests/ui/screens/garage/DrawnLayout.h"
#include "ui/framework/bindings/MainCarsPageCollect.h"
#include "ui/screens/garage/CarsPage.h"

namespace {

using namespace drawn_layout;

// The garage page of the lobby as the window draws it, in English.
class CarsPageLayoutTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // Set before a test opens the lobby, so the page is built and measured with English texts.
        Ui().curLanguage = "english";
    }
    MainCarsPageCollect& OpenGarage() {
        // EXPECT is used because gtest's ASSERT macros need a function returning void, and this
        // one returns a reference.
        EXPECT_NE(OpenLobby(), nullptr);
        TapStage(lobby->uis->carBtn.Get());
        return lobby->uis->CarsPage;
    }
};

TEST_F(CarsPageLayoutTest, AnOwnedCarsButtonTextsDrawInsideTheirFieldsAndApart) {
    SKIP_WITHOUT_FONTS();
    Archive::SetHaveMerge();
    MainCarsPageCollect& page = OpenGarage();
    // These pages are asserted first because ExpectLaidOutApart skips hidden texts: in another
    // state it could pass without measuring anything.
    ASSERT_EQ(page.haveCtr->GetSelectedPage(), "true");
    ASSERT_EQ(page.baoyangStateCtr->GetSelectedPage(), "normal");
    engine::ui::FontAtlas fonts = WindowFonts();

    Widget* attribute = page.attributeBtn.Get();
    std::vector<Widget*> grades;
    // All the grade pictures found are handed over; hidden ones are ignored by the layout check,
    // so only the grade on show counts.
    for (const char* grade : {"gradeD", "gradeC", "gradeB", "gradeA", "gradeS"})
        if (Widget* w = Child(attribute, grade)) grades.push_back(w);
    EXPECT_EQ(TextChild(attribute, "title")->GetText(), TableExtension::GetLanguageText("english", 602));
    ExpectLaidOutApart(fonts, {TextChild(attribute, "title"), TextChild(attribute, "value")}, grades);

    Widget* remould = page.gailiangBtn.Get();
    ASSERT_TRUE(Shown(TextChild(remould, "title1")));
    ASSERT_TRUE(Shown(TextChild(remould, "title2")));
    ExpectLaidOutApart(fonts, {TextChild(remould, "title1"), TextChild(remould, "title2")},
                       {Child(remould, "suipianItem")});

    Widget* service = page.baoyangBtn.Get();
    EXPECT_EQ(TextChild(service, "title")->GetText(), TableExtension::GetLanguageText("english", 610));
    ExpectLaidOutApart(fonts, {TextChild(service, "title"), TextChild(service, "coinCount")},
                       {Child(service, "coin")});
}

TEST_F(CarsPageLayoutTest, AnUnownedCarsFragmentBarAndButtonsStayOnThePage) {
    SKIP_WITHOUT_FONTS();
    Archive::SetHaveMerge();
    // The car that can be merged is the one the garage opens on.
    const CarItem* car = Tables().CarSet.GetItem(1003);
    ASSERT_NE(car, nullptr);
    // Exactly the unlock count of fragments is added, which fills the bar while the car itself
    // stays unowned.
    Archive::AddItemCount(car->suiPianId(), car->unlockSuiPianCount());
    MainCarsPageCollect& page = OpenGarage();
    ASSERT_EQ(page.haveCtr->GetSelectedPage(), "false");
    ASSERT_EQ(page.suiPianStateCtr->GetSelectedPage(), "full");
    engine::ui::FontAtlas fonts = WindowFonts();
    Widget* bar = page.suipianProgress.Get();
    ExpectLaidOutApart(fonts, {TextChild(page.root.Get(), "n22"), TextChild(bar, "title")},
                       {Child(bar, "iconItem"), page.hechengBtn.Get()});
    const Rect screen = FieldRect(page.root.Get());
    // The casts give the braced list a single element type, which the range-for needs to deduce
    // it.
    for (Widget* button :
         {static_cast<Widget*>(page.hechengBtn.Get()), static_cast<Widget*>(page.OpenBox1Btn.Get()),
          static_cast<Widget*>(page.way2DiamondBtn.Get())}) {
        ASSERT_TRUE(Shown(button)) << button->GetName();
        EXPECT_TRUE(Inside(FieldRect(button), screen)) << button->GetName() << " runs off the page";
        // Each title is checked alone against its own field; titles of different buttons are not
        // compared with each other.
        ExpectLaidOutApart(fonts, {TextChild(button, "title")}, {});
    }
}

TEST_F(CarsPageLayoutTest, EachCarShowsTheGradeOfItsQualityOnItsCellAndItsPage) {
    Archive::SetHaveMerge();
    MainCarsPageCollect& page = OpenGarage();
    engine::ui::ListView* list = page.carList.Get();
    // An empty list would let the loop below pass without a single check.
    ASSERT_GT(list->NumChildren(), 0);
    const std::vector<std::string> qualities = {"D", "C", "B", "A", "S"};
    for (int i = 0; i < list->NumChildren(); ++i) {
        Widget* cell = list->GetChildAt(i);
        // The cell carries its car id as a 32-bit integer; any_cast throws on any other type,
        // which fails the test.
        const CarItem* car = Tables().CarSet.GetItem(std::any_cast<std::int32_t>(cell->data));
        ASSERT_NE(car, nullptr);
        // The cell is brought into view and a frame is run before it is tapped, so cars further
        // down the list can be selected too.
        list->ScrollToView(i);
        Frames(1);
        TapStage(cell);
        // The page grades below belong to the selected car, so the selection must have moved to
        // this one before they are read.
        ASSERT_EQ(lobby->carsPage->SelectedCar(), car);
        for (const std::string& q : qualities) {
            // Checked both ways: a car of quality B must show qualityB and gradeB and none of the
            // other four. Shown returns false for a null widget, so a mark that does not exist
            // counts as hidden.
            const bool own = q == car->quality();
            EXPECT_EQ(Shown(Child(cell, ("quality" + q).c_str())), own)
                << "car " << car->id() << " cell, " << q;
            EXPECT_EQ(Shown(Child(page.attributeBtn.Get(), ("grade" + q).c_str())), own)
                << "car " << car->id() << " page, " << q;
        }
    }
}

}  // namespace
