#pragma once

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Panel.h"

namespace engine::ui {

// Free objects kept for reuse, by resource URL.
class WidgetPool {
public:
    ~WidgetPool();
    // A pooled object of that URL, or a new one; none when the URL names nothing.
    WidgetPtr<Widget> GetObject(const std::string& url);
    void ReturnObject(WidgetPtr<Widget> object);
    int Count() const;
    void Clear();

private:
    std::map<std::string, std::vector<WidgetPtr<Widget>>> pool;
};

// A component laying out items (made from its default item and kept in its pool). With a render
// callback and an item count it fills items on demand; a virtual list holds only the items in
// view and renders them as they scroll in.
class ListView final : public Panel {
public:
    using RowFiller = std::function<void(int index, Widget* item)>;
    using RowChooser = std::function<std::string(int index)>;

    ListView();
    ~ListView() override;
    WidgetKind GetWidgetKind() const override { return WidgetKind::List; }

    const std::string& GetDefaultItem() const { return defaultItem; }
    void SetDefaultItem(const std::string& url);
    RowLayout GetLayout() const { return layout; }
    void SetLayout(RowLayout value);
    int GetLineGap() const { return lineGap; }
    void SetLineGap(int value);
    int GetColumnGap() const { return columnGap; }
    void SetColumnGap(int value);
    // Items per row of a horizontal flow / per column of a vertical flow; 0 fits them to the size.
    int GetColumnCount() const { return columnCount; }
    void SetColumnCount(int value);
    int GetLineCount() const { return lineCount; }
    void SetLineCount(int value);
    PickMode GetSelectionMode() const { return selectionMode; }
    void SetSelectionMode(PickMode value) { selectionMode = value; }
    bool StretchesRows() const { return stretchRows; }
    void SetStretchRows(bool value);
    bool ScrollsToTapped() const { return scrollToTapped; }
    void SetScrollToTapped(bool value) { scrollToTapped = value; }

    RowFiller fillRow;
    RowChooser chooseRow;
    // A click on an item; data: the item (Widget*).
    EventListener rowClicked{this};

    WidgetPool& GetItemPool() { return pool; }
    // An item from the pool (or new) without adding it; empty URL: the default item.
    WidgetPtr<Widget> TakePooled(const std::string& url = {});
    void Recycle(WidgetPtr<Widget> object);
    Widget* AddPooledRow(const std::string& url = {});
    void RecycleChild(Widget* child);
    void RecycleChildAt(int index);
    void RecycleAll(int begin = 0, int end = -1);

    // Item count: a plain list adds or pools items to match it and renders every one; a virtual
    // list renders the items in view.
    int GetRowCount() const;
    void SetRowCount(int value);
    void MakeVirtual();
    bool IsVirtual() const { return isVirtual; }
    // Renders the items in view again.
    void RedrawRows();

    int GetSelectedIndex() const;
    // Selects one item (clearing the others); -1 clears.
    void SetSelectedIndex(int index);
    std::vector<int> GetSelection() const;
    void AddSelection(int index, bool scrollItToView = false);
    void RemoveSelection(int index);
    void ClearSelection();

    // Item index of a child and back (they differ in a virtual list); -1 when not shown.
    int RowOfChild(int index) const;
    int ChildOfRow(int index) const;
    // The item index of the first item in view.
    int FirstVisibleChild() const;
    void ScrollToView(int index, bool ani = false, bool setFirst = false);
    // Sizes the list to show `itemCount` items (all by default), at least `minSize` along its flow.
    void ResizeToFit(int itemCount = std::numeric_limits<int>::max(), int minSize = 0);

    void ReadOwnDesc(const ChildDesc& desc) override;
    void ChildBoundsChanged(Widget* child) override;

    // Internal: the scroll position of a virtual list moved.
    void HandleScroll();

protected:
    void AfterResize() override;
    void OnDispose() override;
    void HandleChildAdded(Widget* child) override;
    void HandleChildRemoved(Widget* child) override;

private:
    struct VirtualItem {
        Vector2 size{0, 0};
        bool selected = false;
        Widget* obj = nullptr;  // the child showing it, when in view
    };
    void SetBoundsChangedFlag();
    void UpdateLayout();
    void LayoutVirtual(bool forceRender);
    Vector2 ItemOrigin(int index) const;
    int ItemsPerLine() const;
    void UpdateVirtualContentSize();
    void OnItemClick(UiEvent& context);
    void SetItemSelected(int itemIndex, bool value);
    bool IsItemSelected(int itemIndex) const;

    std::string defaultItem;
    RowLayout layout = RowLayout::Column;
    int lineGap = 0, columnGap = 0, columnCount = 0, lineCount = 0;
    PickMode selectionMode = PickMode::One;
    bool stretchRows = true;
    bool scrollToTapped = true;
    bool isVirtual = false;
    bool layoutLocked = false;
    bool layingOut = false;
    int rowTotal = 0;
    int firstIndex = 0;
    int lastSelectedIndex = -1;
    Vector2 itemSize{0, 0};
    std::vector<VirtualItem> virtualItems;
    std::map<Widget*, ListenerId> itemClicks;
    WidgetPool pool;
};

}  // namespace engine::ui
