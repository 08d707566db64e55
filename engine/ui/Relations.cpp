#include "engine/ui/Relations.h"

#include <algorithm>

#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

Relations::~Relations() {
    ClearAll();
}

Relations::Item* Relations::Find(const Widget* target) {
    for (auto& item : items)
        if (item.target == target) return &item;
    return nullptr;
}

void Relations::Add(Widget* target, RelationType type, bool percent) {
    if (!target || target == owner || target->IsDisposed()) return;
    Item* item = Find(target);
    if (!item) {
        items.push_back({target, {}});
        item = &items.back();
        target->relationDependents.push_back(owner);
    }
    for (auto& t : item->types)
        if (t.type == type) {
            t.percent = percent;
            return;
        }
    item->types.push_back({type, percent});
}

void Relations::Remove(Widget* target, RelationType type) {
    Item* item = Find(target);
    if (!item) return;
    std::erase_if(item->types, [type](const Type& t) { return t.type == type; });
    if (item->types.empty()) ClearFor(target);
}

bool Relations::Contains(const Widget* target) const {
    return std::any_of(items.begin(), items.end(), [target](const Item& i) { return i.target == target; });
}

void Relations::ClearFor(Widget* target) {
    auto it =
        std::find_if(items.begin(), items.end(), [target](const Item& i) { return i.target == target; });
    if (it == items.end()) return;
    std::erase(target->relationDependents, owner);
    items.erase(it);
}

void Relations::ClearAll() {
    for (auto& item : items) std::erase(item.target->relationDependents, owner);
    items.clear();
}

void Relations::Apply(float nx, float ny, float nw, float nh) {
    // Moves made by relations are not page values of the owner's pageBindings.
    const bool locked = owner->pageBindingLocked;
    owner->pageBindingLocked = true;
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
    for (const auto& t : item->types) {
        switch (t.type) {
            case RelationType::Left_Left:
            case RelationType::Left_Center:
            case RelationType::Left_Right:
            case RelationType::Center_Center:
            case RelationType::Right_Left:
            case RelationType::Right_Center:
            case RelationType::Right_Right:
                nx += dx;
                break;
            case RelationType::Top_Top:
            case RelationType::Top_Middle:
            case RelationType::Top_Bottom:
            case RelationType::Middle_Middle:
            case RelationType::Bottom_Top:
            case RelationType::Bottom_Middle:
            case RelationType::Bottom_Bottom:
                ny += dy;
                break;
            case RelationType::LeftExt_Left:
            case RelationType::LeftExt_Right:
                nx += dx;
                nw -= dx;
                break;
            case RelationType::RightExt_Left:
            case RelationType::RightExt_Right:
                nw += dx;
                break;
            case RelationType::TopExt_Top:
            case RelationType::TopExt_Bottom:
                ny += dy;
                nh -= dy;
                break;
            case RelationType::BottomExt_Top:
            case RelationType::BottomExt_Bottom:
                nh += dy;
                break;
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
        return oldSize != 0 ? v * newSize / oldSize : v;
    };
    for (const auto& t : item->types) {
        switch (t.type) {
            case RelationType::Left_Center:
            case RelationType::Center_Center:
            case RelationType::Right_Center:
                nx = t.percent && isParent ? scaled(nx, oldWidth, newW) : nx + dw / 2;
                break;
            case RelationType::Left_Right:
            case RelationType::Right_Right:
                nx = t.percent && isParent ? scaled(nx, oldWidth, newW) : nx + dw;
                break;
            case RelationType::Top_Middle:
            case RelationType::Middle_Middle:
            case RelationType::Bottom_Middle:
                ny = t.percent && isParent ? scaled(ny, oldHeight, newH) : ny + dh / 2;
                break;
            case RelationType::Top_Bottom:
            case RelationType::Bottom_Bottom:
                ny = t.percent && isParent ? scaled(ny, oldHeight, newH) : ny + dh;
                break;
            case RelationType::Width:
                nw = t.percent ? scaled(nw, oldWidth, newW) : nw + dw;
                break;
            case RelationType::Height:
                nh = t.percent ? scaled(nh, oldHeight, newH) : nh + dh;
                break;
            case RelationType::Size:
                nw = t.percent ? scaled(nw, oldWidth, newW) : nw + dw;
                nh = t.percent ? scaled(nh, oldHeight, newH) : nh + dh;
                break;
            case RelationType::LeftExt_Right:
                nx += dw;
                nw -= dw;
                break;
            case RelationType::RightExt_Right:
                nw += dw;
                break;
            case RelationType::TopExt_Bottom:
                ny += dh;
                nh -= dh;
                break;
            case RelationType::BottomExt_Bottom:
                nh += dh;
                break;
            default:
                break;
        }
    }
    Apply(nx, ny, nw, nh);
}

}  // namespace engine::ui
