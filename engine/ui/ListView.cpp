/*
 * Arranges child widgets as rows in one of four layouts and tracks selection and clicks on them. A
 * plain list keeps one child per row, and UpdateLayout places them all; a virtual list keeps a
 * virtualItems entry per row, and LayoutVirtual gives widgets only to rows that meet the view.
 * Rows come from and go back to WidgetPool, keyed by package address. MakeVirtual comes before
 * SetRowCount, since switching sets the row total to zero. The flags layoutLocked and layingOut
 * hold back layouts while children are being changed or moved.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Package.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

WidgetPool::~WidgetPool() {
    Clear();
}

WidgetPtr<Widget> WidgetPool::GetObject(const std::string& url) {
    // Different spellings of one item's URL must meet under a single key, or returned objects
    // would not be found again.
    const std::string key = Package::CanonicalAddress(url);
    if (key.empty()) {
        Log::Warning("UI pool: no package item " + (url.empty() ? std::string("(empty URL)") : url));
        return nullptr;
    }
    auto it = pool.find(key);
    if (it != pool.end() && !it->second.empty()) {
        // The object returned last goes out first. Nothing here resets it, so it may still carry
        // state from its last use.
        WidgetPtr<Widget> obj = std::move(it->second.back());
        it->second.pop_back();
        return obj;
    }
    return Package::CreateFromAddress(key);
}

void WidgetPool::ReturnObject(WidgetPtr<Widget> object) {
    if (!object) return;
    // The key is read before the move, and it must equal the canonical address that GetObject
    // looks up for the object to be reused.
    const std::string key = object->ItemAddress();
    // An object of no package item cannot be handed out again: dropping it frees it.
    if (key.empty()) return;
    pool[key].push_back(std::move(object));
}

// Counts only the spare objects, not those handed out.
int WidgetPool::Count() const {
    int n = 0;
    for (const auto& [key, list] : pool) n += static_cast<int>(list.size());
    return n;
}

void WidgetPool::Clear() {
    pool.clear();
}

ListView::ListView() {
    SetOpaque(true);
}
ListView::~ListView() = default;

void ListView::SetDefaultItem(const std::string& url) {
    const std::string normalized = Package::CanonicalAddress(url);
    // LayoutVirtual compares this string with ItemAddress directly, so it has to be in canonical
    // form. A URL that does not resolve is kept as given and shows up in the pool's warning.
    defaultItem = normalized.empty() ? url : normalized;
}

void ListView::SetLayout(RowLayout value) {
    layout = value;
    SetBoundsChangedFlag();
}
void ListView::SetLineGap(int value) {
    lineGap = value;
    SetBoundsChangedFlag();
}
void ListView::SetColumnGap(int value) {
    columnGap = value;
    SetBoundsChangedFlag();
}
void ListView::SetColumnCount(int value) {
    columnCount = std::max(0, value);
    SetBoundsChangedFlag();
}
void ListView::SetLineCount(int value) {
    lineCount = std::max(0, value);
    SetBoundsChangedFlag();
}
void ListView::SetStretchRows(bool value) {
    stretchRows = value;
    SetBoundsChangedFlag();
}

// Runs the layout at once, so each setter that calls it costs a full pass. Rows already shown in a
// virtual list are moved but not rendered again.
void ListView::SetBoundsChangedFlag() {
    if (isVirtual) {
        UpdateVirtualContentSize();
        LayoutVirtual(false);
    } else {
        UpdateLayout();
    }
}

WidgetPtr<Widget> ListView::TakePooled(const std::string& url) {
    return pool.GetObject(url.empty() ? defaultItem : url);
}

void ListView::Recycle(WidgetPtr<Widget> object) {
    pool.ReturnObject(std::move(object));
}

Widget* ListView::AddPooledRow(const std::string& url) {
    WidgetPtr<Widget> obj = TakePooled(url);
    if (!obj) return nullptr;
    return AddChild(std::move(obj));
}

void ListView::RecycleChild(Widget* child) {
    WidgetPtr<Widget> obj = RemoveChild(child);
    if (obj) Recycle(std::move(obj));
}

void ListView::RecycleChildAt(int index) {
    WidgetPtr<Widget> obj = RemoveChildAt(index);
    if (obj) Recycle(std::move(obj));
}

// Sends the children in [begin, end) to the pool; a negative or too large end means up to the last
// child. Removal runs backwards because each one shifts the indices after it: with 5 children,
// RecycleAll(2, 5) takes 4, 3 and 2.
void ListView::RecycleAll(int begin, int end) {
    if (end < 0 || end > NumChildren()) end = NumChildren();
    layoutLocked = true;
    for (int i = end - 1; i >= std::max(0, begin); --i) RecycleChildAt(i);
    // The lock is cleared whatever it was before, so a caller that still needs it must set it
    // again.
    layoutLocked = false;
    UpdateLayout();
}

void ListView::HandleChildAdded(Widget* child) {
    // The connection is remembered per child so that removal can undo exactly this one. A pooled
    // row left connected would report each click twice after being added again.
    itemClicks[child] = child->clicked.Add([this](UiEvent& c) { OnItemClick(c); });
}

void ListView::HandleChildRemoved(Widget* child) {
    const auto it = itemClicks.find(child);
    if (it == itemClicks.end()) return;
    child->clicked.Remove(it->second);
    itemClicks.erase(it);
}

int ListView::GetRowCount() const {
    return isVirtual ? rowTotal : NumChildren();
}

void ListView::SetRowCount(int value) {
    value = std::max(0, value);
    if (isVirtual) {
        // Rows past the new end give up their widgets before resize destroys the entries that
        // point to them. Shrinking from 10 to 7 rows recycles 7, 8 and 9.
        for (int i = value; i < rowTotal; ++i)
            if (Widget* obj = virtualItems[i].obj) {
                virtualItems[i].obj = nullptr;
                RecycleChild(obj);
            }
        // New rows take the common item size as an estimate until they are rendered.
        virtualItems.resize(static_cast<std::size_t>(value), VirtualItem{itemSize});
        rowTotal = value;
        UpdateVirtualContentSize();
        LayoutVirtual(true);
        return;
    }
    layoutLocked = true;
    // A child stays if its address is the wanted one or if no particular item is asked for;
    // otherwise it is exchanged at the same index. Where there is no child yet, a row is added.
    for (int i = 0; i < value; ++i) {
        const std::string url = chooseRow ? Package::CanonicalAddress(chooseRow(i)) : std::string();
        Widget* existing = GetChildAt(i);
        if (existing && (url.empty() || existing->ItemAddress() == url)) continue;
        if (existing) RecycleChildAt(i);
        WidgetPtr<Widget> obj = TakePooled(url);
        // An item that cannot be created ends the filling, so the list may hold fewer rows than
        // asked for; rowTotal is taken from the real count below.
        if (!obj) break;
        AddChildAt(std::move(obj), i);
    }
    if (NumChildren() > value) RecycleAll(value, NumChildren());
    // RecycleAll may have released the lock, and the renderers below can resize rows.
    layoutLocked = true;
    if (fillRow) {
        for (int i = 0; i < NumChildren(); ++i) {
            // The renderer is a callback that may free its row or the whole list, hence the handle
            // and the disposed check. NumChildren is read anew each round for the same reason.
            Handle<Widget> item = GetChildAt(i);
            InvokeSafely("list item renderer", [&] { fillRow(i, item.Get()); });
            if (IsDisposed()) return;
        }
    }
    layoutLocked = false;
    rowTotal = NumChildren();
    UpdateLayout();
}

// Switches to widgets for visible rows only. The list is empty afterwards and needs SetRowCount to
// show rows.
void ListView::MakeVirtual() {
    if (isVirtual) return;
    if (!GetScrollArea()) {
        Log::Warning("UI list " + GetName() + " made virtual without scrolling; it scrolls from now on");
        // The scroll direction follows the axis along which the layout grows: x for Row and
        // WrapDown, y for the other two.
        MakeScrollable(layout == RowLayout::Row || layout == RowLayout::WrapDown ? ScrollType::Horizontal
                                                                                 : ScrollType::Vertical);
    }
    // One row is taken just to be measured and goes straight back. Its size is the estimate for
    // rows not yet rendered and the fixed cell of the wrap layouts.
    if (WidgetPtr<Widget> probe = TakePooled()) {
        itemSize = probe->GetSize();
        Recycle(std::move(probe));
    }
    // ItemsPerLine divides by item size plus gap, so a zero size with a zero gap must not get
    // through.
    if (itemSize.x <= 0) itemSize.x = 1;
    if (itemSize.y <= 0) itemSize.y = 1;
    // The present children have no virtualItems entry, so LayoutVirtual could neither place nor
    // remove them.
    RecycleAll();
    isVirtual = true;
    rowTotal = 0;
    virtualItems.clear();
    UpdateVirtualContentSize();
}

// Renders the shown rows again after their data changed; rows out of view are rendered when they
// scroll in. A plain list is left alone.
void ListView::RedrawRows() {
    if (isVirtual) LayoutVirtual(true);
}

void ListView::HandleScroll() {
    if (isVirtual && !layingOut) LayoutVirtual(false);
}

// Cells per line of a wrap layout. A fixed count wins; otherwise it is as many as fit, with one
// gap added to the view because the last cell needs none: view 320, cell 100 and gap 10 give
// floor(330 / 110) = 3. The result is at least 1, since callers divide by it.
int ListView::ItemsPerLine() const {
    const ScrollArea* sp = GetScrollArea();
    const float viewW = sp ? sp->GetViewWidth() : GetWidth();
    const float viewH = sp ? sp->GetViewHeight() : GetHeight();
    switch (layout) {
        case RowLayout::WrapAcross:
            if (columnCount > 0) return columnCount;
            return std::max(1, static_cast<int>(std::floor((viewW + columnGap) / (itemSize.x + columnGap))));
        case RowLayout::WrapDown:
            if (lineCount > 0) return lineCount;
            return std::max(1, static_cast<int>(std::floor((viewH + lineGap) / (itemSize.y + lineGap))));
        default:
            return 1;
    }
}

// Top left corner of a row in the content, worked out without its widget. Column and Row add up
// the recorded sizes before it, which may differ; wrap layouts use equal cells. With 3 per line,
// cells of 100 by 40 and gaps of 10, index 7 in WrapAcross lands at (1 * 110, 2 * 50) = (110,
// 100).
Vector2 ListView::ItemOrigin(int index) const {
    switch (layout) {
        case RowLayout::Column: {
            float y = 0;
            for (int i = 0; i < index; ++i) y += virtualItems[i].size.y + lineGap;
            return {0, y};
        }
        case RowLayout::Row: {
            float x = 0;
            for (int i = 0; i < index; ++i) x += virtualItems[i].size.x + columnGap;
            return {x, 0};
        }
        case RowLayout::WrapAcross: {
            const int per = ItemsPerLine();
            return {(index % per) * (itemSize.x + columnGap), (index / per) * (itemSize.y + lineGap)};
        }
        case RowLayout::WrapDown: {
            const int per = ItemsPerLine();
            return {(index / per) * (itemSize.x + columnGap), (index % per) * (itemSize.y + lineGap)};
        }
    }
    return {0, 0};
}

void ListView::UpdateVirtualContentSize() {
    ScrollArea* sp = GetScrollArea();
    if (!sp) return;
    float w = 0, h = 0;
    // With no rows the size stays 0 by 0 instead of going negative by a gap.
    if (rowTotal > 0) {
        switch (layout) {
            case RowLayout::Column:
                for (const auto& vi : virtualItems) {
                    h += vi.size.y + lineGap;
                    w = std::max(w, vi.size.x);
                }
                // There is no gap after the last row: three rows of 50 with a gap of 10 sum to 180
                // and end at 170.
                h -= static_cast<float>(lineGap);
                break;
            case RowLayout::Row:
                for (const auto& vi : virtualItems) {
                    w += vi.size.x + columnGap;
                    h = std::max(h, vi.size.y);
                }
                w -= static_cast<float>(columnGap);
                break;
            default: {
                const int per = ItemsPerLine();
                // Rounds up, so a partly filled line counts: 7 rows at 3 per line give (7 + 2) / 3
                // = 3 lines.
                const int lines = (rowTotal + per - 1) / per;
                if (layout == RowLayout::WrapAcross) {
                    w = std::min(rowTotal, per) * (itemSize.x + columnGap) - columnGap;
                    h = lines * (itemSize.y + lineGap) - lineGap;
                } else {
                    h = std::min(rowTotal, per) * (itemSize.y + lineGap) - lineGap;
                    w = lines * (itemSize.x + columnGap) - columnGap;
                }
                break;
            }
        }
    }
    sp->SetContentSize(w, h);
}

// Gives widgets to the rows in view and takes them from the others. Rows that just received a
// widget are rendered; forceRender also renders those that already had one.
void ListView::LayoutVirtual(bool forceRender) {
    ScrollArea* sp = GetScrollArea();
    if (!isVirtual || !sp || layingOut) return;
    layingOut = true;
    const Vector2 pos{sp->GetPosX(), sp->GetPosY()};
    const Vector2 view{sp->GetViewWidth(), sp->GetViewHeight()};
    const bool vertical = layout == RowLayout::Column || layout == RowLayout::WrapAcross;
    const float start = vertical ? pos.y : pos.x;
    const float end = start + (vertical ? view.y : view.x);

    // The items whose extent meets the view.
    int first = 0, last = -1;
    {
        bool found = false;
        for (int i = 0; i < rowTotal; ++i) {
            const Vector2 o = ItemOrigin(i);
            const Vector2 s =
                layout == RowLayout::Column || layout == RowLayout::Row ? virtualItems[i].size : itemSize;
            const float a = vertical ? o.y : o.x;
            const float b = a + (vertical ? s.y : s.x);
            // Touching an edge does not count. In a column with rows of 50, a gap of 10, position
            // 100 and view 120, row 1 (60 to 110) is first, row 3 (180 to 230) is last, and row 4
            // at 240 ends the search.
            if (b > start && a < end) {
                if (!found) first = i;
                found = true;
                last = i;
            } else if (found && a >= end) {
                break;
            }
        }
        if (!found) first = 0, last = -1;
    }

    // Widgets that left the view wait here rather than in the pool, so a row entering in the same
    // pass can take over one with the same address.
    std::vector<WidgetPtr<Widget>> spare;
    for (int i = 0; i < rowTotal; ++i) {
        VirtualItem& vi = virtualItems[i];
        if (vi.obj && (i < first || i > last)) {
            WidgetPtr<Widget> obj = RemoveChild(vi.obj);
            vi.obj = nullptr;
            if (obj) spare.push_back(std::move(obj));
        }
    }
    bool sizeChanged = false;
    for (int i = first; i <= last; ++i) {
        VirtualItem& vi = virtualItems[i];
        bool render = forceRender;
        if (!vi.obj) {
            // An address that does not resolve comes back empty; the row then accepts any spare
            // widget, or else the default item.
            const std::string url = chooseRow ? Package::CanonicalAddress(chooseRow(i)) : defaultItem;
            WidgetPtr<Widget> obj;
            for (auto it = spare.begin(); it != spare.end(); ++it)
                if ((*it)->ItemAddress() == url || url.empty()) {
                    obj = std::move(*it);
                    spare.erase(it);
                    break;
                }
            if (!obj) obj = TakePooled(url);
            if (!obj) break;
            vi.obj = AddChild(std::move(obj));
            render = true;
        }
        // Child order must equal row order, because RowOfChild and ChildOfRow convert with nothing
        // but firstIndex.
        SetChildIndex(vi.obj, i - first);
        if (render) {
            // A reused button may still show the selection of its former row, so the stored flag
            // is put in before the renderer runs.
            if (auto* button = vi.obj->As<Button>()) button->SetSelected(vi.selected);
            if (fillRow) {
                Handle<Widget> item = vi.obj;
                InvokeSafely("list item renderer", [&] { fillRow(i, item.Get()); });
                if (IsDisposed()) return;
                // The renderer freed the row's widget, so the pointer must not be kept.
                if (!item) {
                    vi.obj = nullptr;
                    continue;
                }
            }
            if (vi.size != vi.obj->GetSize()) {
                // The real size replaces the estimate. In Column and Row, the rows after this one
                // are already placed by it in the same pass.
                vi.size = vi.obj->GetSize();
                sizeChanged = true;
            }
        }
        vi.obj->SetXY(ItemOrigin(i));
    }
    for (auto& obj : spare) Recycle(std::move(obj));
    firstIndex = first;
    // Cleared before the second pass, which would otherwise return at once. That pass can render
    // rows new to the view and repeats while sizes still change.
    layingOut = false;
    // Rendered sizes move the later items: lay out once more without rendering what is shown.
    if (sizeChanged) {
        UpdateVirtualContentSize();
        LayoutVirtual(false);
    }
}

// Places every child of a plain list by its actual size and reports the overall extent to the
// scroll area. layingOut keeps the size changes made here from starting another layout through
// ChildBoundsChanged.
void ListView::UpdateLayout() {
    if (layoutLocked || isVirtual || layingOut) return;
    layingOut = true;
    const ScrollArea* sp = GetScrollArea();
    const float viewW = sp ? sp->GetViewWidth() : GetWidth();
    const float viewH = sp ? sp->GetViewHeight() : GetHeight();
    float cx = 0, cy = 0, lineExtent = 0, maxX = 0, maxY = 0;
    int inLine = 0;
    for (int i = 0; i < NumChildren(); ++i) {
        Widget* c = GetChildAt(i);
        switch (layout) {
            case RowLayout::Column:
                if (stretchRows && c->GetWidth() != viewW) c->SetWidth(viewW);
                c->SetXY(0, cy);
                // cy becomes the top of the next row, one gap beyond this one; maxY leaves that
                // gap out.
                cy += c->ActualHeight() + lineGap;
                maxX = std::max(maxX, c->ActualWidth());
                maxY = cy - lineGap;
                break;
            case RowLayout::Row:
                if (stretchRows && c->GetHeight() != viewH) c->SetHeight(viewH);
                c->SetXY(cx, 0);
                cx += c->ActualWidth() + columnGap;
                maxY = std::max(maxY, c->ActualHeight());
                maxX = cx - columnGap;
                break;
            case RowLayout::WrapAcross:
                // The first child of a line does not wrap, so one wider than the view gets a line
                // to itself. With a view of 300, widths of 120 and a gap of 10, the third child
                // would end at 260 + 120 = 380 and moves down. A fixed columnCount ignores the
                // width.
                if (inLine > 0 && ((columnCount > 0 && inLine >= columnCount) ||
                                   (columnCount == 0 && cx + c->ActualWidth() > viewW))) {
                    cx = 0;
                    cy += lineExtent + lineGap;
                    lineExtent = 0;
                    inLine = 0;
                }
                c->SetXY(cx, cy);
                cx += c->ActualWidth() + columnGap;
                lineExtent = std::max(lineExtent, c->ActualHeight());
                ++inLine;
                maxX = std::max(maxX, cx - columnGap);
                maxY = std::max(maxY, cy + lineExtent);
                break;
            case RowLayout::WrapDown:
                // WrapAcross with the axes exchanged: lines run down, and the widest child sets
                // the step to the next one.
                if (inLine > 0 && ((lineCount > 0 && inLine >= lineCount) ||
                                   (lineCount == 0 && cy + c->ActualHeight() > viewH))) {
                    cy = 0;
                    cx += lineExtent + columnGap;
                    lineExtent = 0;
                    inLine = 0;
                }
                c->SetXY(cx, cy);
                cy += c->ActualHeight() + lineGap;
                lineExtent = std::max(lineExtent, c->ActualWidth());
                ++inLine;
                maxY = std::max(maxY, cy - lineGap);
                maxX = std::max(maxX, cx + lineExtent);
                break;
        }
    }
    layingOut = false;
    if (ScrollArea* pane = GetScrollArea()) pane->SetContentSize(maxX, maxY);
}

void ListView::ChildBoundsChanged(Widget* child) {
    (void)child;
    // Virtual rows are measured after rendering in LayoutVirtual instead.
    if (isVirtual || layingOut || layoutLocked) return;
    UpdateLayout();
}

void ListView::AfterResize() {
    Panel::AfterResize();
    // A new size can change how many cells fit in a line and which rows are in view.
    SetBoundsChangedFlag();
}

// With several rows selected this is the lowest index, not the one selected last; -1 if there is
// none.
int ListView::GetSelectedIndex() const {
    const auto s = GetSelection();
    return s.empty() ? -1 : s.front();
}

// A negative index just clears the selection. So does one past the end, as AddSelection ignores
// it.
void ListView::SetSelectedIndex(int index) {
    ClearSelection();
    if (index >= 0) AddSelection(index);
}

std::vector<int> ListView::GetSelection() const {
    std::vector<int> out;
    for (int i = 0; i < GetRowCount(); ++i)
        if (IsItemSelected(i)) out.push_back(i);
    return out;
}

void ListView::AddSelection(int index, bool scrollItToView) {
    if (selectionMode == PickMode::Off || index < 0 || index >= GetRowCount()) return;
    if (selectionMode == PickMode::One)
        for (int i = 0; i < GetRowCount(); ++i)
            if (i != index) SetItemSelected(i, false);
    SetItemSelected(index, true);
    lastSelectedIndex = index;
    if (scrollItToView) ScrollToView(index);
}

void ListView::RemoveSelection(int index) {
    if (index >= 0 && index < GetRowCount()) SetItemSelected(index, false);
}

void ListView::ClearSelection() {
    for (int i = 0; i < GetRowCount(); ++i) SetItemSelected(i, false);
}

// A virtual list asks the stored flag, since the row may have no widget. A plain list asks the
// button itself, so a row that is not a Button does not count as selected.
bool ListView::IsItemSelected(int itemIndex) const {
    if (isVirtual) return itemIndex >= 0 && itemIndex < rowTotal && virtualItems[itemIndex].selected;
    const Widget* child = GetChildAt(itemIndex);
    const auto* button = child ? dynamic_cast<const Button*>(child) : nullptr;
    return button && button->IsSelected();
}

void ListView::SetItemSelected(int itemIndex, bool value) {
    Widget* obj = nullptr;
    if (isVirtual) {
        if (itemIndex < 0 || itemIndex >= rowTotal) return;
        // The flag outlives the widget; LayoutVirtual puts it on the button when the row comes
        // into view.
        virtualItems[itemIndex].selected = value;
        obj = virtualItems[itemIndex].obj;
    } else {
        obj = GetChildAt(itemIndex);
    }
    if (obj)
        if (auto* button = obj->As<Button>()) button->SetSelected(value);
}

// Children of a virtual list start at the first row in view: with firstIndex 20, child 3 is row
// 23.
int ListView::RowOfChild(int index) const {
    if (index < 0 || index >= NumChildren()) return -1;
    return isVirtual ? firstIndex + index : index;
}

// Reverse of RowOfChild; a row without a child gives -1. With firstIndex 20, row 18 comes to -2
// and is rejected.
int ListView::ChildOfRow(int index) const {
    if (!isVirtual) return index >= 0 && index < NumChildren() ? index : -1;
    const int child = index - firstIndex;
    return child >= 0 && child < NumChildren() ? child : -1;
}

// The result is a row index in both modes, or -1 if nothing is found. Without a scroll area the
// first child counts as visible.
int ListView::FirstVisibleChild() const {
    if (isVirtual) return rowTotal > 0 ? firstIndex : -1;
    const ScrollArea* sp = GetScrollArea();
    for (int i = 0; i < NumChildren(); ++i)
        if (!sp || sp->IsInView(GetChildAt(i))) return i;
    return -1;
}

void ListView::ScrollToView(int index, bool ani, bool setFirst) {
    ScrollArea* sp = GetScrollArea();
    if (!sp || index < 0 || index >= GetRowCount()) return;
    // The row may have no widget, so the target is worked out from its origin and recorded size.
    if (isVirtual) {
        const Vector2 o = ItemOrigin(index);
        const Vector2 s = virtualItems[index].size;
        sp->ScrollToView(Rect{o.x, o.y, s.x, s.y}, ani, setFirst);
    } else {
        sp->ScrollToView(GetChildAt(index), ani, setFirst);
    }
}

// Sizes the list along its growing axis to hold the first itemCount rows, capped at the rows it
// has. Two rows of 50 with a gap of 10 need 60 + 50 = 110; a minSize of 150 wins over that.
void ListView::ResizeToFit(int itemCount, int minSize) {
    const int count = std::min(itemCount, GetRowCount());
    const bool vertical = layout == RowLayout::Column || layout == RowLayout::WrapAcross;
    float extent = 0;
    if (count > 0) {
        if (isVirtual) {
            const Vector2 o = ItemOrigin(count - 1);
            const Vector2 s = layout == RowLayout::Column || layout == RowLayout::Row
                                  ? virtualItems[count - 1].size
                                  : itemSize;
            extent = vertical ? o.y + s.y : o.x + s.x;
        } else {
            // In a wrap layout the last child need not reach furthest, so the maximum is taken
            // over all that count.
            for (int i = 0; i < count; ++i) {
                const Widget* c = GetChildAt(i);
                extent =
                    std::max(extent, vertical ? c->GetY() + c->ActualHeight() : c->GetX() + c->ActualWidth());
            }
        }
    }
    extent = std::max(extent, static_cast<float>(minSize));
    if (vertical)
        SetHeight(extent);
    else
        SetWidth(extent);
}

void ListView::OnItemClick(UiEvent& context) {
    Widget* item = context.sender;
    // The row may have left the list before this handler runs, for instance through another
    // listener.
    if (!item || item->GetParent() != this) return;
    const int index = RowOfChild(GetChildIndex(item));
    if (selectionMode != PickMode::Off && index >= 0) {
        if (selectionMode == PickMode::One) {
            AddSelection(index);
        } else {
            SetItemSelected(index, !IsItemSelected(index));
            // A check button toggled itself already; keep the list's view and the button's in step.
            if (auto* button = item->As<Button>(); button && button->GetMode() == ButtonMode::Check)
                SetItemSelected(index, button->IsSelected());
        }
        lastSelectedIndex = index;
        if (scrollToTapped && GetScrollArea()) ScrollToView(index, true);
    }
    // Called last so that listeners see the selection after the click; it is also called when
    // selection is off.
    rowClicked.Call(item);
}

void ListView::OnDispose() {
    // With the map empty, HandleChildRemoved finds nothing to disconnect and returns.
    itemClicks.clear();
    pool.Clear();
    Panel::OnDispose();
}

// The layout fields are set directly, not through their setters, so no layout runs on half-read
// settings. Unknown names fall back to a column layout and single selection.
void ListView::ReadOwnDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    const std::string l = pj::String(p, "layout", "column");
    layout = l == "row"          ? RowLayout::Row
             : l == "wrapAcross" ? RowLayout::WrapAcross
             : l == "wrapDown"   ? RowLayout::WrapDown
                                 : RowLayout::Column;
    lineGap = pj::Int(p, "lineGap", 0);
    columnGap = pj::Int(p, "columnGap", 0);
    lineCount = std::max(0, pj::Int(p, "lineCount", 0));
    columnCount = std::max(0, pj::Int(p, "columnCount", 0));
    const std::string sel = pj::String(p, "selectionMode", "single");
    selectionMode = sel == "multiple"    ? PickMode::Many
                    : sel == "manyByTap" ? PickMode::ManyByTap
                    : sel == "none"      ? PickMode::Off
                                         : PickMode::One;
    stretchRows = pj::Bool(p, "stretchRows", true);
    scrollToTapped = pj::Bool(p, "scrollToTapped", true);
    SetOpaque(pj::Bool(p, "opaque", true));
    SetDefaultItem(pj::String(p, "defaultItem"));
    Widget::ReadOwnDesc(desc);
    const std::string overflowName = pj::String(p, "overflow", "visible");
    if (overflowName == "scroll") {
        const std::string s = pj::String(p, "scroll", "vertical");
        MakeScrollable(s == "horizontal" ? ScrollType::Horizontal
                       : s == "both"     ? ScrollType::Both
                                         : ScrollType::Vertical);
    } else if (overflowName == "hidden") {
        SetOverflow(OverflowType::Hidden);
    }
    if (pj::Has(p, "items") && p["items"].is_array()) {
        // Locked so that the rows are laid out once, after the last one, with their texts and
        // icons set.
        layoutLocked = true;
        for (const auto& entry : p["items"]) {
            // An entry without a url takes the default item, so that has to be read first. An
            // entry that cannot be created is skipped and the rest still load.
            Widget* item = AddPooledRow(pj::String(entry, "url"));
            if (!item) continue;
            if (pj::Has(entry, "name")) item->SetName(pj::String(entry, "name"));
            if (pj::Has(entry, "title")) item->SetText(pj::String(entry, "title"));
            if (pj::Has(entry, "icon")) item->SetIcon(pj::String(entry, "icon"));
        }
        layoutLocked = false;
        UpdateLayout();
    }
}

}  // namespace engine::ui
