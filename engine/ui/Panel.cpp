/*
 * Keeps an owned list of child widgets in drawing order and routes stage changes, page changes,
 * hit tests and bounds through it. InsertIndexFor picks each insertion place so that the list
 * stays sorted; additions, removals and real moves then report to ChildBoundsChanged, which
 * resizes the scroll content. BuildFromEntry fills a panel from its description in a fixed order
 * and holds that measuring back until the end. SetOnStage and ApplyController walk a snapshot of
 * handles, because a child's reaction may change the list.
 */
#include "engine/ui/Panel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Package.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Transition.h"

namespace engine::ui {

// Defined here because the header only forward-declares the controller, transition and scroll
// types, and unique_ptr needs them complete to destroy them.
Panel::Panel() = default;
Panel::~Panel() = default;

Widget* Panel::AddChild(WidgetPtr<Widget> child) {
    const int n = NumChildren();
    return AddChildAt(std::move(child), n);
}

Widget* Panel::AddChildAt(WidgetPtr<Widget> child, int index) {
    // The child is taken by value, so a refused one does not go back to the caller; null is the
    // only sign of refusal.
    if (!child) return nullptr;
    Widget* raw = child.get();
    if (raw->IsDisposed() || IsDisposed()) {
        Log::Warning("UI: a disposed object cannot be added as a child");
        return nullptr;
    }
    // Starting at this panel itself also catches adding a panel to itself. A cycle would make
    // upward walks such as IsAncestorOf endless.
    for (const Widget* o = this; o; o = o->GetDisplayParent())
        if (o == raw) {
            Log::Error("UI: an object cannot become a child of its own descendant: " + raw->GetName());
            return nullptr;
        }
    const int at = InsertIndexFor(raw->GetSortingOrder(), index);
    raw->parent = this;
    raw->displayOwner = nullptr;
    children.insert(children.begin() + at, std::move(child));
    // Parent and list are already set here, so the hook can look the child up.
    HandleChildAdded(raw);
    ChildBoundsChanged(raw);
    if (IsOnStage()) raw->SetOnStage(true);
    return raw;
}

int Panel::InsertIndexFor(int order, int requested) const {
    // The common case, appending behind children of no higher order, needs no scan.
    if (requested >= NumChildren() && (children.empty() || children.back()->GetSortingOrder() <= order))
        return NumChildren();
    // The run [lo, hi) holds the children of equal order, and the request is clamped into it. With
    // orders 0,0,1,1,2 and a new child of order 1, lo is 2 and hi is 4: a request of 0 gives 2, 3
    // stays 3, and 9 gives 4.
    int lo = 0;
    while (lo < NumChildren() && children[lo]->GetSortingOrder() < order) ++lo;
    int hi = lo;
    while (hi < NumChildren() && children[hi]->GetSortingOrder() == order) ++hi;
    return std::clamp(requested, lo, hi);
}

WidgetPtr<Widget> Panel::RemoveChild(Widget* child) {
    const int index = GetChildIndex(child);
    if (index < 0) return nullptr;
    return RemoveChildAt(index);
}

WidgetPtr<Widget> Panel::RemoveChildAt(int index) {
    if (index < 0 || index >= NumChildren()) {
        Log::Warning("UI: no child at index " + std::to_string(index) + " of " + GetName());
        return nullptr;
    }
    // The local pointer keeps the child alive through the hook and the stage change, which both
    // run when it is already out of the list.
    WidgetPtr<Widget> child = std::move(children[index]);
    children.erase(children.begin() + index);
    child->parent = nullptr;
    HandleChildRemoved(child.get());
    if (child->IsOnStage()) child->SetOnStage(false);
    ChildBoundsChanged(nullptr);
    return child;
}

void Panel::DisposeChild(Widget* child) {
    // The returned owning pointer is dropped at once, which frees the child.
    RemoveChild(child);
}

void Panel::RemoveChildren(int begin, int end) {
    if (end < 0 || end > NumChildren()) end = NumChildren();
    // Going backwards keeps the lower indices valid: for [1, 3) it removes 2, then 1.
    for (int i = end - 1; i >= std::max(0, begin); --i) RemoveChildAt(i);
}

Widget* Panel::GetChildAt(int index) const {
    return index >= 0 && index < NumChildren() ? children[index].get() : nullptr;
}

Widget* Panel::GetChild(std::string_view name) const {
    for (const auto& c : children)
        if (c->GetName() == name) return c.get();
    return nullptr;
}

Widget* Panel::GetChildByPath(std::string_view path) const {
    const Panel* current = this;
    Widget* found = nullptr;
    while (true) {
        const auto dot = path.find('.');
        // For "list.item" this finds "list", then looks for "item" inside it. With no dot left,
        // substr takes the whole rest.
        found = current->GetChild(path.substr(0, dot));
        if (!found || dot == std::string_view::npos) return found;
        // A step before the last must itself be a panel, otherwise the path leads nowhere.
        current = dynamic_cast<Panel*>(found);
        if (!current) return nullptr;
        path.remove_prefix(dot + 1);
    }
}

int Panel::GetChildIndex(const Widget* child) const {
    for (int i = 0; i < NumChildren(); ++i)
        if (children[i].get() == child) return i;
    return -1;
}

void Panel::SetChildIndex(Widget* child, int index) {
    const int old = GetChildIndex(child);
    if (old < 0) return;
    WidgetPtr<Widget> owned = std::move(children[old]);
    children.erase(children.begin() + old);
    // The index counts in the list without the child: in A, B, C of equal order, moving A to 2
    // gives B, C, A.
    const int at = InsertIndexFor(child->GetSortingOrder(), index);
    children.insert(children.begin() + at, std::move(owned));
    if (at != old) ChildBoundsChanged(child);
}

void Panel::ResortChildren(Widget* child) {
    // Asking for the end lands the child last among those of its current sorting order, so it is
    // drawn over its equals.
    SetChildIndex(child, NumChildren());
}

bool Panel::IsAncestorOf(const Widget* object) const {
    // The walk starts at the parent, so a panel is not its own ancestor.
    for (const Widget* o = object ? object->GetDisplayParent() : nullptr; o; o = o->GetDisplayParent())
        if (o == this) return true;
    return false;
}

Controller* Panel::GetController(std::string_view name) const {
    for (const auto& c : controllers)
        if (c->GetName() == name) return c.get();
    return nullptr;
}

Controller* Panel::GetControllerAt(int index) const {
    return index >= 0 && index < NumControllers() ? controllers[index].get() : nullptr;
}

Controller* Panel::AddController(std::string name, std::vector<std::string> pages) {
    controllers.push_back(std::make_unique<Controller>(this, std::move(name), std::move(pages)));
    return controllers.back().get();
}

Transition* Panel::GetTransition(std::string_view name) const {
    for (const auto& t : transitions)
        if (t->GetName() == name) return t.get();
    return nullptr;
}

Transition* Panel::GetTransitionAt(int index) const {
    return index >= 0 && index < NumTransitions() ? transitions[index].get() : nullptr;
}

ScrollArea* Panel::MakeScrollable(ScrollType type) {
    overflow = OverflowType::Scroll;
    // The type counts only on the call that creates the scroll area; later calls return the
    // existing one unchanged.
    if (!scrollArea) {
        scrollArea = std::make_unique<ScrollArea>(this, type);
        UpdateScrollContent();
    }
    return scrollArea.get();
}

Rect Panel::GetBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : children) {
        if (!c->IsShownByPages()) continue;
        // All four corners are needed because a rotated child's extremes can lie at any of them.
        const Vector2 corners[4] = {c->LocalToParent({0, 0}), c->LocalToParent({c->GetWidth(), 0}),
                                    c->LocalToParent({0, c->GetHeight()}),
                                    c->LocalToParent({c->GetWidth(), c->GetHeight()})};
        for (const Vector2& p : corners) {
            // The first corner seeds the box, so the origin is not drawn in: a lone child spanning
            // 50 to 80 gives x 50 and width 30, not 0 and 80.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

Vector2 Panel::ContainerOffset() const {
    Vector2 offset{margin.z, margin.x};
    // Content moves against the scroll position: a left margin of 10 with a scroll of 40 puts the
    // children's origin at -30.
    if (scrollArea) offset -= Vector2(scrollArea->GetPosX(), scrollArea->GetPosY());
    return offset;
}

Widget* Panel::HitTest(Vector2 local) {
    if (!CanBeHit()) return nullptr;
    const bool inside = HitTestRect(local);
    // Only a panel with visible overflow lets children outside its own rectangle be hit.
    if (overflow != OverflowType::Visible && !inside) return nullptr;
    const Vector2 inner = local - ContainerOffset();
    // The last child is drawn on top, so it is asked first.
    for (int i = NumChildren() - 1; i >= 0; --i) {
        Widget* child = children[i].get();
        if (Widget* hit = child->HitTest(child->ParentToLocal(inner))) return hit;
    }
    return opaque && inside ? this : nullptr;
}

void Panel::SetOnStage(bool value) {
    if (IsOnStage() == value) return;
    Widget::SetOnStage(value);
    // The base call may have disposed this panel.
    if (IsDisposed()) return;
    std::vector<Handle<Widget>> kids;
    kids.reserve(children.size());
    for (const auto& c : children) kids.emplace_back(c.get());
    // Children freed or moved elsewhere by an earlier sibling are skipped. The current stage state
    // is passed instead of the argument, in case a callback has changed it meanwhile.
    for (auto& k : kids)
        if (Widget* c = k.Get(); c && c->GetParent() == this) c->SetOnStage(IsOnStage());
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        if (value)
            transitions[i]->OwnerAttached();
        else
            transitions[i]->OwnerDetached();
    }
}

void Panel::ApplyController(Controller* controller) {
    std::vector<Handle<Widget>> kids;
    kids.reserve(children.size());
    for (const auto& c : children) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (Widget* c = k.Get()) c->AfterPageChange(controller);
}

void Panel::ChildBoundsChanged(Widget* child) {
    (void)child;
    if (!constructing) UpdateScrollContent();
}

void Panel::UpdateScrollContent() {
    if (!scrollArea) return;
    const Rect b = GetBounds();
    // Content is measured from the origin to the far edges, so a child spanning -20 to 80 gives a
    // width of 80.
    scrollArea->SetContentSize(std::max(0.0f, b.XMax()), std::max(0.0f, b.YMax()));
}

void Panel::AfterResize() {
    if (scrollArea) scrollArea->OwnerResized();
}

void Panel::OnDispose() {
    // Transitions, controllers and the scroll pane live on until the memory goes: one of their own
    // callbacks may be what disposed the component.
    for (auto& t : transitions) t->Stop(false, false);
    // The list is emptied and the parent links are cut before any child is freed, so a child's
    // teardown finds no way back into this panel.
    auto kids = std::move(children);
    children.clear();
    for (auto& k : kids) k->parent = nullptr;
    kids.clear();
}

void Panel::BuildFromEntry(const ComponentDesc& desc, int depth) {
    // Holds back the measuring that each added child would trigger.
    constructing = true;
    SetSize(desc.size.x, desc.size.y, true);
    SetSourceSize(desc.size);
    opaque = desc.opaque;
    margin = desc.margin;
    if (!desc.customData.empty()) SetCustomData(desc.customData);
    // Controllers come before the children, so they can already be found by name when child data
    // is read.
    for (const auto& cd : desc.controllers) {
        Controller* c = AddController(cd.name, cd.pages);
        // An index beyond the pages is ignored.
        if (cd.selected > 0 && cd.selected < c->GetPageCount()) c->SetSelectedIndexSilently(cd.selected);
    }
    if (desc.overflow == OverflowType::Scroll)
        MakeScrollable(desc.scroll);
    else
        overflow = desc.overflow;

    std::vector<std::pair<Widget*, const ChildDesc*>> built;
    built.reserve(desc.children.size());
    for (const auto& cd : desc.children) {
        WidgetPtr<Widget> child = Package::CreateChild(cd, desc.packageId, depth + 1);
        if (!child) continue;
        child->ReadOwnDesc(cd);
        built.emplace_back(AddChild(std::move(child)), &cd);
    }
    // A second pass, so that every child is in place and one child's data can refer to a later
    // sibling.
    for (auto& [child, cd] : built) child->ReadPlacedDesc(*cd);
    for (const auto& td : desc.transitions) transitions.push_back(std::make_unique<Transition>(this, td));
    // Must follow the children: ProgressBar, for one, looks up and measures its "bar" here.
    ReadExtension(desc);
    constructing = false;
    // Has to come after the flag is cleared, or the content would stay unmeasured.
    ChildBoundsChanged(nullptr);
    OnBuilt();
}

}  // namespace engine::ui
