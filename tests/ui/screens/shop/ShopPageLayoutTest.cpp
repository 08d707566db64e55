#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "tests/e2e/LobbyFixture.h"
#include "tests/engine/ui/FontFiles.h"
#include "tests/ui/screens/garage/DrawnLayout.h"
#include "ui/framework/bindings/MainShopPageCollect.h"
#include "ui/framework/bindings/MaindayFreeItemCollect.h"
#include "ui/screens/shop/ShopPage.h"

namespace {

using namespace drawn_layout;

// The shop page of the lobby as the window draws it, in English, scrolled to its daily boxes.
class ShopPageLayoutTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        Ui().curLanguage = "english";
        ASSERT_NE(OpenLobby(), nullptr);
        TapStage(lobby->uis->shopBtn.Get());
        ASSERT_EQ(lobby->SelectedPage(), "shop");
        boxes = lobby->uis->ShopPage.page.dayFreeList.Get();
        ASSERT_GE(boxes->NumChildren(), 2);
        ScrollShopTo(*lobby, boxes->GetChildAt(0));
        Frames(1);
    }

    engine::ui::ListView* boxes = nullptr;
};

TEST_F(ShopPageLayoutTest, TheBoxesStandOnThePagesBackground) {
    ASSERT_TRUE(Shown(boxes->GetChildAt(0)));
    // The lobby drawn alone: what paints the page is the shop's own, not a popup's over it.
    const engine::ui::DrawList drawn = DrawnAlone(lobby->uis->root.Get());
    const Rect first = FieldRect(boxes->GetChildAt(0)), second = FieldRect(boxes->GetChildAt(1));
    const float middle = first.y + first.height / 2;
    EXPECT_TRUE(PaintedOpaque(drawn, {(first.XMax() + second.x) / 2, middle})) << "between the boxes";
    EXPECT_TRUE(PaintedOpaque(drawn, {first.x / 2, middle})) << "left of the boxes";
    EXPECT_TRUE(PaintedOpaque(drawn, {first.x + first.width / 2, first.YMax() + 5})) << "below a box";
}

TEST_F(ShopPageLayoutTest, EachCardsTextsAndButtonLabelsDrawInsideTheirFieldsAndApart) {
    SKIP_WITHOUT_FONTS();
    engine::ui::FontAtlas fonts = WindowFonts();
    // A card's texts and the labels of its shown buttons; it offers at least one labelled button.
    auto expectCard = [&fonts](Widget* cell, const std::string& card, std::vector<const char*> textNames,
                               std::vector<const char*> buttonNames) {
        SCOPED_TRACE(card);
        std::vector<TextField*> texts;
        for (const char* name : textNames) texts.push_back(TextChild(cell, name));
        int buttons = 0;
        for (const char* name : buttonNames) {
            Widget* button = Child(cell, name);
            if (!Shown(button)) continue;
            ++buttons;
            EXPECT_FALSE(button->GetText().empty()) << name << " has no label";
            texts.push_back(TextChild(button, "title"));
        }
        EXPECT_GE(buttons, 1);
        ExpectLaidOutApart(fonts, texts, {});
    };
    for (int i = 0; i < boxes->NumChildren(); ++i)
        expectCard(boxes->GetChildAt(i), "box " + std::to_string(i), {"titleTxt", "descTxt", "freeCountTxt"},
                   {"adBtn", "diamondBtn", "coinBtn", "freeBtn"});
    engine::ui::ListView* offers = lobby->uis->ShopPage.page.limitTimeRefreshList.Get();
    ASSERT_GT(offers->NumChildren(), 0);
    for (int i = 0; i < offers->NumChildren(); ++i)
        expectCard(offers->GetChildAt(i), "offer " + std::to_string(i), {"titleTxt", "descTxt"},
                   {"coinBtn", "diamondBtn"});
    // The coin bag's first bag of the day is among the boxes.
    ASSERT_NE(lobby->shopPage->dailyPrimaryPack, nullptr);
    EXPECT_TRUE(Shown(lobby->shopPage->dailyPrimaryPack->freeBtn.Get()));
}

}  // namespace
