/*
 * Drives the list of the test window through pooling, row counts, selection and virtual mode. The
 * expected numbers follow from a view 200 high and rows 50 high without gaps, so row n starts at
 * 50 * n. In a plain list a child's index is its row, but a virtual list has children just for the
 * rows in view, and the two indexes must be converted. Rows are filled during SetRowCount, so the
 * tests set fillRow before calling it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollArea.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

class ListTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        win = Show("Window");
        // A failed ASSERT in SetUp keeps googletest from running the test body, so the tests use
        // win and list without checking them again.
        ASSERT_NE(win, nullptr);
        list = win->GetChild<ListView>("itemList");
        ASSERT_NE(list, nullptr);
    }
    Panel* win = nullptr;
    ListView* list = nullptr;
};

TEST_F(ListTest, ItemsComeFromAndGoBackToThePool) {
    // The three rows that came with the package move into the pool instead of being destroyed.
    list->RecycleAll();
    EXPECT_EQ(list->NumChildren(), 0);
    EXPECT_EQ(list->GetItemPool().Count(), 3);
    std::set<Widget*> pooled;
    for (int i = 0; i < 3; ++i) pooled.insert(list->AddPooledRow());
    EXPECT_EQ(list->GetItemPool().Count(), 0);
    // The pool is empty by now, so this row has to be newly built and cannot be in the set. The
    // set's size of three shows that the pool never handed out one object twice.
    Widget* fresh = list->AddPooledRow();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pooled.count(fresh), 0u);
    EXPECT_EQ(pooled.size(), 3u);
    // Laid out in one column.
    EXPECT_FLOAT_EQ(list->GetChildAt(1)->GetY(), 50);
    EXPECT_FLOAT_EQ(list->GetChildAt(3)->GetY(), 150);
    list->RecycleChild(fresh);
    EXPECT_EQ(list->GetItemPool().Count(), 1);
    EXPECT_EQ(list->AddPooledRow(), fresh);
}

TEST_F(ListTest, NumItemsRendersEveryItemAndReusesThePool) {
    std::vector<int> rendered;
    // The callback holds a reference to a local vector, so it must not run after the test body has
    // ended.
    list->fillRow = [&](int index, Widget* item) {
        rendered.push_back(index);
        item->SetText("item " + std::to_string(index));
    };
    list->SetRowCount(5);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->GetChildAt(4)->GetText(), "item 4");
    Widget* kept = list->GetChildAt(0);
    // Rows leave from the end: going from 5 to 2 keeps the first two objects and puts three into
    // the pool.
    list->SetRowCount(2);
    EXPECT_EQ(list->NumChildren(), 2);
    EXPECT_EQ(list->GetChildAt(0), kept);
    EXPECT_EQ(list->GetItemPool().Count(), 3);
    list->ResizeToFit();
    EXPECT_FLOAT_EQ(list->GetHeight(), 100);
}

TEST_F(ListTest, ClickSelectsAndReportsTheItem) {
    Widget* clicked = nullptr;
    list->rowClicked.Add([&](UiEvent& c) {
        // The event data is itself a Widget*, so DataAs gives a pointer to that pointer, null if
        // there is none to read.
        auto** item = c.DataAs<Widget*>();
        clicked = item ? *item : nullptr;
    });
    Widget* second = list->GetChildAt(1);
    // Tap takes global coordinates, so a point just inside the row is converted first.
    const engine::Vector2 p = second->LocalToGlobal({5, 5});
    Tap(p.x, p.y);
    EXPECT_EQ(clicked, second);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    const engine::Vector2 q = list->GetChildAt(2)->LocalToGlobal({5, 5});
    Tap(q.x, q.y);
    // The second tap replaces the selection instead of adding to it, and the button of row 1 must
    // show that too.
    EXPECT_EQ(list->GetSelection(), std::vector<int>{2});
    EXPECT_FALSE(second->As<Button>()->IsSelected());
    list->ClearSelection();
    EXPECT_EQ(list->GetSelectedIndex(), -1);
}

TEST_F(ListTest, VirtualListHoldsOnlyTheItemsInView) {
    list->MakeScrollable(ScrollType::Vertical);
    // Scrolling is switched on first because a virtual list needs it, and both come before
    // SetRowCount so that 1000 rows do not become 1000 children.
    list->MakeVirtual();
    std::vector<int> rendered;
    list->fillRow = [&](int index, Widget* item) {
        rendered.push_back(index);
        item->SetText(std::to_string(index));
    };
    list->SetRowCount(1000);  // 200 high, 50 per item
    EXPECT_EQ(list->GetRowCount(), 1000);
    EXPECT_EQ(list->NumChildren(), 4);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(list->GetScrollArea()->GetContentHeight(), 50000);

    rendered.clear();
    list->ScrollToView(500, false, true);
    // Row 500 is now at the top, so child 0 is row 500 and child 1 is row 501; row 3 has no child,
    // hence -1.
    EXPECT_EQ(list->FirstVisibleChild(), 500);
    EXPECT_EQ(list->RowOfChild(0), 500);
    EXPECT_EQ(list->ChildOfRow(501), 1);
    EXPECT_EQ(list->ChildOfRow(3), -1);
    EXPECT_EQ(list->GetChildAt(0)->GetText(), "500");
    // Four whole rows fill the view, and a fifth may be partly in it.
    EXPECT_LE(list->NumChildren(), 5);
    EXPECT_EQ(rendered.front(), 500);
    // Children sit at their content positions; the view shows them from the scroll position.
    EXPECT_FLOAT_EQ(list->GetChildAt(0)->GetY(), 25000);
    EXPECT_NEAR(list->GetChildAt(0)->LocalToUi({0, 0}).y, list->LocalToUi({0, 0}).y, 1e-3);

    // Selection belongs to the item index, also when its object scrolls away and back.
    list->SetSelectedIndex(501);
    list->ScrollToView(0);
    EXPECT_EQ(list->GetSelectedIndex(), 501);
    // Child 1 now stands for row 1. Its button may have served row 501 before, so the selected
    // look must not stay with the object.
    EXPECT_FALSE(list->GetChildAt(1)->As<Button>()->IsSelected());
    list->ScrollToView(501);
    EXPECT_TRUE(list->GetChildAt(list->ChildOfRow(501))->As<Button>()->IsSelected());

    list->SetRowCount(2);
    EXPECT_EQ(list->NumChildren(), 2);
    // Two rows are 100 high, less than the view, so the old scroll position has to fall back to 0.
    EXPECT_FLOAT_EQ(list->GetScrollArea()->GetPosY(), 0);
}

TEST_F(ListTest, VirtualItemsKeepTheSizeTheirRendererGives) {
    list->MakeScrollable(ScrollType::Vertical);
    list->MakeVirtual();
    // Row 0 grows while it is being filled, and the list must take up that height. Rows not yet
    // filled count as 50, which gives 150 + 450 = 600.
    list->fillRow = [](int index, Widget* item) { item->SetHeight(index == 0 ? 150.0f : 50.0f); };
    list->SetRowCount(10);
    EXPECT_FLOAT_EQ(list->GetScrollArea()->GetContentHeight(), 150 + 9 * 50);
    EXPECT_EQ(list->NumChildren(), 2);  // 150 + 50 fill the 200 view
}

TEST_F(ListTest, MakingAListVirtualWithoutScrollingLogsAndScrolls) {
    list->MakeVirtual();
    EXPECT_TRUE(log.Contains("made virtual without scrolling"));
    ASSERT_NE(list->GetScrollArea(), nullptr);
    list->SetRowCount(10);
    // Four children for ten rows show that virtual mode took effect despite the logged message.
    EXPECT_EQ(list->NumChildren(), 4);
}
