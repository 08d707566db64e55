/*
 * Keeps one widget placed and sized against other widgets by turning a change of a target into a
 * change of the owner's rectangle. Add stores the pins per target and enters the owner in the
 * target's relationDependents; clearing undoes both sides, so the two lists have to change
 * together. OnTargetMoved and OnTargetResized find the target's item, start from the owner's
 * current rectangle, let the pins adjust it one after another and pass the result to Apply. The
 * changes are increments on the current rectangle, with no stored layout to return to, so a change
 * reported twice would count twice.
 */
#include "engine/ui/Relations.h"

#include <algorithm>

#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

Relations::~Relations() {
    ClearAll();
}

// The result points into the vector, so it holds only until items next grows or shrinks.
Relations::Item* Relations::Find(const Widget* target) {
    for (auto& item : items)
        if (item.target == target) return &item;
    return nullptr;
}

void Relations::Add(Widget* target, Pin type, bool percent) {
    if (!target || target == owner || target->IsDisposed()) return;
    Item* item = Find(target);
    // The back-reference is entered with a new item only, so further pins to the same target do
    // not list the owner again.
    if (!item) {
        items.push_back({target, {}});
        item = &items.back();
        target->relationDependents.push_back(owner);
    }
    // A pin added again just takes the new percent flag. A second entry would apply the change
    // twice: LeftToLeft with dx 5 would move the owner by 10.
    for (auto& t : item->types)
        if (t.type == type) {
            t.percent = percent;
            return;
        }
    item->types.push_back({type, percent});
}

void Relations::Remove(Widget* target, Pin type) {
    Item* item = Find(target);
    if (!item) return;
    std::erase_if(item->types, [type](const Type& t) { return t.type == type; });
    // An item without pins is dropped together with its back-reference. This erases what `item`
    // points to, so it has to be the last step.
    if (item->types.empty()) ClearFor(target);
}

bool Relations::Contains(const Widget* target) const {
    return std::any_of(items.begin(), items.end(), [target](const Item& i) { return i.target == target; });
}

// A target without an item, null included, returns before it is dereferenced.
void Relations::ClearFor(Widget* target) {
    auto it =
        std::find_if(items.begin(), items.end(), [target](const Item& i) { return i.target == target; });
    if (it == items.end()) return;
    std::erase(target->relationDependents, owner);
    items.erase(it);
}

void Relations::ClearAll() {
    // The items are the way to the targets, so the back-references go first and the items after.
    // The targets must still be alive here.
    for (auto& item : items) std::erase(item.target->relationDependents, owner);
    items.clear();
}

void Relations::Apply(float nx, float ny, float nw, float nh) {
    // Moves made by relations are not page values of the owner's pageBindings.
    const bool locked = owner->pageBindingLocked;
    owner->pageBindingLocked = true;
    // The size is floored at 0, as a stretch can eat up more than there is: width 30 with dx 50
    // gives -20 and becomes 0. The lock then gets its earlier value back instead of false, so a
    // caller that had already locked it stays locked.
    owner->SetXY(nx, ny);
    owner->SetSize(std::max(0.0f, nw), std::max(0.0f, nh), true);
    owner->pageBindingLocked = locked;
}

void Relations::OnTargetMoved(Widget* target, float dx, float dy) {
    // A parent's own position does not move its children inside it.
    if (target == owner->GetParent()) return;
    Item* item = Find(target);
    if (!item) return;
    float nx = owner->GetX(), ny = owner->GetY(), nw = owner->GetWidth(), nh = owner->GetHeight();
    // Pins add up in the order they were added, all on local copies, so the owner is set once at
    // the end and not per pin.
    for (const auto& t : item->types) {
        switch (t.type) {
            case Pin::LeftToLeft:
            case Pin::LeftToCenter:
            case Pin::LeftToRight:
            case Pin::CenterToCenter:
            case Pin::RightToLeft:
            case Pin::RightToCenter:
            case Pin::RightToRight:
                nx += dx;
                break;
            case Pin::TopToTop:
            case Pin::TopToMiddle:
            case Pin::TopToBottom:
            case Pin::MiddleToMiddle:
            case Pin::BottomToTop:
            case Pin::BottomToMiddle:
            case Pin::BottomToBottom:
                ny += dy;
                break;
            // The left edge follows while the right edge stays: x 10 and width 100 with dx 5
            // become 15 and 95, and the right edge remains at 110.
            case Pin::StretchLeftToLeft:
            case Pin::StretchLeftToRight:
                nx += dx;
                nw -= dx;
                break;
            // Just the right edge follows, so the width takes the move and x stays.
            case Pin::StretchRightToLeft:
            case Pin::StretchRightToRight:
                nw += dx;
                break;
            case Pin::StretchTopToTop:
            case Pin::StretchTopToBottom:
                ny += dy;
                nh -= dy;
                break;
            case Pin::StretchBottomToTop:
            case Pin::StretchBottomToBottom:
                nh += dy;
                break;
            // Width, Height and Size depend on the target's size alone, so a move leaves them out.
            default:
                break;
        }
    }
    Apply(nx, ny, nw, nh);
}

void Relations::OnTargetResized(Widget* target, float dw, float dh, float oldWidth, float oldHeight) {
    Item* item = Find(target);
    if (!item) return;
    const bool isParent = target == owner->GetParent();
    // A sibling's edges sit at its position; the parent's at 0 in the child's coordinates.
    float nx = owner->GetX(), ny = owner->GetY(), nw = owner->GetWidth(), nh = owner->GetHeight();
    const float newW = oldWidth + dw, newH = oldHeight + dh;
    auto scaled = [](float v, float oldSize, float newSize) {
        // An old size of 0 has no ratio, so the value stays as it is. Otherwise 50 in a width
        // going from 200 to 300 becomes 75.
        return oldSize != 0 ? v * newSize / oldSize : v;
    };
    for (const auto& t : item->types) {
        switch (t.type) {
            case Pin::LeftToCenter:
            case Pin::CenterToCenter:
            case Pin::RightToCenter:
                // The target's centre shifts by half the growth, so dw 20 moves the owner by 10.
                // Scaling needs positions measured from the target's own start, which holds for
                // the parent alone; for a sibling the percent flag falls back to the plain offset.
                nx = t.percent && isParent ? scaled(nx, oldWidth, newW) : nx + dw / 2;
                break;
            case Pin::LeftToRight:
            case Pin::RightToRight:
                nx = t.percent && isParent ? scaled(nx, oldWidth, newW) : nx + dw;
                break;
            case Pin::TopToMiddle:
            case Pin::MiddleToMiddle:
            case Pin::BottomToMiddle:
                ny = t.percent && isParent ? scaled(ny, oldHeight, newH) : ny + dh / 2;
                break;
            case Pin::TopToBottom:
            case Pin::BottomToBottom:
                ny = t.percent && isParent ? scaled(ny, oldHeight, newH) : ny + dh;
                break;
            case Pin::Width:
                // Sizes have no origin, so percent works here for siblings too: width 80 with a
                // target going from 200 to 300 becomes 120, against 180 without percent.
                nw = t.percent ? scaled(nw, oldWidth, newW) : nw + dw;
                break;
            case Pin::Height:
                nh = t.percent ? scaled(nh, oldHeight, newH) : nh + dh;
                break;
            case Pin::Size:
                nw = t.percent ? scaled(nw, oldWidth, newW) : nw + dw;
                nh = t.percent ? scaled(nh, oldHeight, newH) : nh + dh;
                break;
            // The target's right edge moves by dw and takes the owner's left edge along; the width
            // gives up the same amount to hold the right edge.
            case Pin::StretchLeftToRight:
                nx += dw;
                nw -= dw;
                break;
            case Pin::StretchRightToRight:
                nw += dw;
                break;
            case Pin::StretchTopToBottom:
                ny += dh;
                nh -= dh;
                break;
            case Pin::StretchBottomToBottom:
                nh += dh;
                break;
            // Pins to the target's left or top edge end up here, since a resize alone does not
            // move those edges.
            default:
                break;
        }
    }
    Apply(nx, ny, nw, nh);
}

}  // namespace engine::ui
