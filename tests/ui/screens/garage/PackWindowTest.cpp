/*
 * Checks which items the backpack window lists, in what order, and what each cell shows. Counts
 * are put into Archive first and the window is opened afterwards, because the cells take their
 * counts when the window is built. Cell binds a list child by its index, so the window must be
 * open and the index within the list.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/garage/GarageFixture.h"
#include "ui/framework/bindings/MainPackItemCollect.h"
#include "ui/screens/garage/PackWindow.h"

namespace {

using engine::ui::Panel;

class PackWindowTest : public GarageFixture {
protected:
    static engine::ui::ListView* List() {
        return Pane("PackWindow")->GetChild<engine::ui::ListView>("itemList");
    }
    static MainPackItemCollect Cell(int index) {
        return MainPackItemCollect(List()->GetChildAt(index)->As<Panel>());
    }
};

TEST_F(PackWindowTest, ListsTheMarkedItemsInTableOrderWithTheirCountsZeroIncluded) {
    Archive::SetItemCount(3, 7);
    Archive::SetItemCount(2, 500);  // coins are not marked for the bag
    ASSERT_NE(OpenWindow<PackWindow>("PackWindow"), nullptr);

    // The expected ids come from the same table in its own order, so the cell index of an item
    // equals its index in this vector.
    std::vector<int> marked;
    for (const itemItem* item : Tables().itemSet.getList())
        if (item->showInBackage()) marked.push_back(item->id());
    ASSERT_EQ(List()->NumChildren(), static_cast<int>(marked.size()));
    // Item 3 has to come first, since both tests read its count through Cell(0).
    ASSERT_EQ(marked.front(), 3);

    const MainPackItemCollect dice = Cell(0);
    EXPECT_EQ(dice.countTxt->GetText(), "x7");
    EXPECT_EQ(dice.typeTxt->GetText(), "Board item");
    EXPECT_EQ(dice.bgLoader->GetUrl(), UIManager::GetItemUrl("Main", "pack_bg_blue"));
    EXPECT_EQ(dice.iconLoader->GetUrl(), UIManager::GetItemUrl("Main", "pack_dice"));
    EXPECT_EQ(dice.qualityLoader->GetUrl(), UIManager::GetItemUrl("Main", "quality_frame_B"));
    // A blueprint the player has none of.
    const int blueprint = static_cast<int>(std::find(marked.begin(), marked.end(), 101) - marked.begin());
    EXPECT_EQ(Cell(blueprint).countTxt->GetText(), "x0");
    EXPECT_EQ(Cell(blueprint).typeTxt->GetText(), "Blueprint");
}

TEST_F(PackWindowTest, CountsAreThoseOfWhenTheWindowWasBuilt) {
    Archive::SetItemCount(3, 7);
    OpenWindow<PackWindow>("PackWindow");
    Archive::SetItemCount(3, 9);
    EXPECT_EQ(Cell(0).countTxt->GetText(), "x7");

    Ui().Close("PackWindow");
    // Lets the close animation finish, so that the next open builds a new window that reads the
    // count 9.
    Frames(40);
    OpenWindow<PackWindow>("PackWindow");
    EXPECT_EQ(Cell(0).countTxt->GetText(), "x9");
}

}  // namespace
