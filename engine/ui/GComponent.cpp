/*
 * Owns an ordered list of children together with controllers, transitions and an optional scroll
 * pane. Children stay sorted by sorting order, because additions and moves take their place from
 * InsertIndexFor; hit testing walks the list from the back, so later children win. Changes to a
 * child's bounds come in through ChildBoundsChanged and end up as the scroll pane's content size.
 * ConstructFromResource builds a component in fixed steps, each relying on the ones before.
 * SetOnStage and ApplyController walk a copy made of handles, since what they call may remove or
 * dispose children.
 */
#include "engine/ui/GComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/ScrollPane.h"
#include "engine/ui/Transition.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

GComponent::GComponent() = default;
GComponent::~GComponent() = default;

GObject* GComponent::AddChild(GPtr<GObject> child) {
    const int n = NumChildren();
    return AddChildAt(std::move(child), n);
}

// Takes over the child and returns a plain pointer to it. When the child is refused the result is
// null, and the pointer passed in is gone with the call.
GObject* GComponent::AddChildAt(GPtr<GObject> child, int index) {
    if (!child) return nullptr;
    GObject* raw = child.get();
    if (raw->IsDisposed() || IsDisposed()) {
        Log::Warning("UI: a disposed object cannot be added as a child");
        return nullptr;
    }
    // The walk starts at this component, so adding an object to itself is refused too. A cycle
    // would make the loops over display parents run forever.
    for (const GObject* o = this; o; o = o->GetDisplayParent())
        if (o == raw) {
            Log::Error("UI: an object cannot become a child of its own descendant: " + raw->GetName());
            return nullptr;
        }
    const int at = InsertIndexFor(raw->GetSortingOrder(), index);
    // The parent link and the list are both set before any hook or stage event runs, so listeners
    // find the child in its place.
    raw->parent = this;
    raw->displayOwner = nullptr;
    children.insert(children.begin() + at, std::move(child));
    HandleChildAdded(raw);
    ChildBoundsChanged(raw);
    if (IsOnStage()) raw->SetOnStage(true);
    return raw;
}

// Children of equal order form one run, and the requested index is clamped into it. With orders 0,
// 0, 5, a child of order 0 asking for index 3 gets 2, just before the 5.
int GComponent::InsertIndexFor(int order, int requested) const {
    // The common case, appending behind children of no higher order, needs no scan.
    if (requested >= NumChildren() && (children.empty() || children.back()->GetSortingOrder() <= order))
        return NumChildren();
    int lo = 0;
    while (lo < NumChildren() && children[lo]->GetSortingOrder() < order) ++lo;
    int hi = lo;
    while (hi < NumChildren() && children[hi]->GetSortingOrder() == order) ++hi;
    return std::clamp(requested, lo, hi);
}

GPtr<GObject> GComponent::RemoveChild(GObject* child) {
    const int index = GetChildIndex(child);
    if (index < 0) return nullptr;
    return RemoveChildAt(index);
}

GPtr<GObject> GComponent::RemoveChildAt(int index) {
    if (index < 0 || index >= NumChildren()) {
        Log::Warning("UI: no child at index " + std::to_string(index) + " of " + GetName());
        return nullptr;
    }
    // The pointer is taken out first, which keeps the child alive through the hook and stage event
    // below. The caller then owns it, and dropping it frees the child.
    GPtr<GObject> child = std::move(children[index]);
    children.erase(children.begin() + index);
    child->parent = nullptr;
    HandleChildRemoved(child.get());
    if (child->IsOnStage()) child->SetOnStage(false);
    ChildBoundsChanged(nullptr);
    return child;
}

void GComponent::DisposeChild(GObject* child) {
    RemoveChild(child);
}

// end is exclusive, and a negative or too large end means up to the last child. Going backwards
// keeps the indices still to come unchanged: (1, -1) on four children removes 3, 2 and 1.
void GComponent::RemoveChildren(int begin, int end) {
    if (end < 0 || end > NumChildren()) end = NumChildren();
    for (int i = end - 1; i >= std::max(0, begin); --i) RemoveChildAt(i);
}

GObject* GComponent::GetChildAt(int index) const {
    return index >= 0 && index < NumChildren() ? children[index].get() : nullptr;
}

// When names repeat, the first child in list order wins.
GObject* GComponent::GetChild(std::string_view name) const {
    for (const auto& c : children)
        if (c->GetName() == name) return c.get();
    return nullptr;
}

GObject* GComponent::GetChildByPath(std::string_view path) const {
    const GComponent* current = this;
    GObject* found = nullptr;
    while (true) {
        const auto dot = path.find('.');
        // Without a dot the whole rest of the path is the name. For "a.b.c", both a and b must be
        // components, or the result is null.
        found = current->GetChild(path.substr(0, dot));
        if (!found || dot == std::string_view::npos) return found;
        current = dynamic_cast<GComponent*>(found);
        if (!current) return nullptr;
        path.remove_prefix(dot + 1);
    }
}

int GComponent::GetChildIndex(const GObject* child) const {
    for (int i = 0; i < NumChildren(); ++i)
        if (children[i].get() == child) return i;
    return -1;
}

// The child is taken out first, so the index counts places among the others: moving A to 1 in A,
// B, C of equal order gives B, A, C.
void GComponent::SetChildIndex(GObject* child, int index) {
    const int old = GetChildIndex(child);
    if (old < 0) return;
    GPtr<GObject> owned = std::move(children[old]);
    children.erase(children.begin() + old);
    const int at = InsertIndexFor(child->GetSortingOrder(), index);
    children.insert(children.begin() + at, std::move(owned));
    if (at != old) ChildBoundsChanged(child);
}

void GComponent::ChildSortingOrderChanged(GObject* child) {
    // Asking for the end puts the child behind the others of its new order, after clamping.
    SetChildIndex(child, NumChildren());
}

// An object does not count as its own ancestor, and null gives false.
bool GComponent::IsAncestorOf(const GObject* object) const {
    for (const GObject* o = object ? object->GetDisplayParent() : nullptr; o; o = o->GetDisplayParent())
        if (o == this) return true;
    return false;
}

Controller* GComponent::GetController(std::string_view name) const {
    for (const auto& c : controllers)
        if (c->GetName() == name) return c.get();
    return nullptr;
}

Controller* GComponent::GetControllerAt(int index) const {
    return index >= 0 && index < NumControllers() ? controllers[index].get() : nullptr;
}

Controller* GComponent::AddController(std::string name, std::vector<std::string> pages) {
    controllers.push_back(std::make_unique<Controller>(this, std::move(name), std::move(pages)));
    return controllers.back().get();
}

Transition* GComponent::GetTransition(std::string_view name) const {
    for (const auto& t : transitions)
        if (t->GetName() == name) return t.get();
    return nullptr;
}

Transition* GComponent::GetTransitionAt(int index) const {
    return index >= 0 && index < NumTransitions() ? transitions[index].get() : nullptr;
}

ScrollPane* GComponent::SetupScroll(ScrollType type) {
    overflow = OverflowType::Scroll;
    // A second call keeps the existing pane and ignores the type it is given.
    if (!scrollPane) {
        scrollPane = std::make_unique<ScrollPane>(this, type);
        UpdateScrollContent();
    }
    return scrollPane.get();
}

Rect GComponent::GetBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : children) {
        if (!c->IsInternalVisible()) continue;
        // All four corners are mapped, since rotation, scale or a negative scale can make any of
        // them the outermost.
        const Vector2 corners[4] = {c->LocalToParent({0, 0}), c->LocalToParent({c->GetWidth(), 0}),
                                    c->LocalToParent({0, c->GetHeight()}),
                                    c->LocalToParent({c->GetWidth(), c->GetHeight()})};
        for (const Vector2& p : corners) {
            // The first corner seeds the box; starting from zero would stretch it to the origin. A
            // lone 10 by 10 child at (50, 20) gives exactly that rectangle.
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

// The shift from the children's space to this component's: the margin moves them in, the scroll
// position moves them back. Scrolled down by 100 with no margin, the y offset is -100.
Vector2 GComponent::ContainerOffset() const {
    Vector2 offset{margin.z, margin.x};
    if (scrollPane) offset -= Vector2(scrollPane->GetPosX(), scrollPane->GetPosY());
    return offset;
}

GObject* GComponent::HitTest(Vector2 local) {
    if (!CanBeHit()) return nullptr;
    const bool inside = HitTestRect(local);
    // With visible overflow, children outside the rectangle can still be hit; with any other
    // setting they are cut off there.
    if (overflow != OverflowType::Visible && !inside) return nullptr;
    const Vector2 inner = local - ContainerOffset();
    for (int i = NumChildren() - 1; i >= 0; --i) {
        GObject* child = children[i].get();
        if (GObject* hit = child->HitTest(child->ParentToLocal(inner))) return hit;
    }
    // A component that is not opaque lets touches between its children pass through.
    return opaque && inside ? this : nullptr;
}

void GComponent::SetOnStage(bool value) {
    if (IsOnStage() == value) return;
    GObject::SetOnStage(value);
    // The stage event raised by the base call may have disposed this component.
    if (IsDisposed()) return;
    std::vector<Handle<GObject>> kids;
    kids.reserve(children.size());
    for (const auto& c : children) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (GObject* c = k.Get(); c && c->GetParent() == this) c->SetOnStage(IsOnStage());
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        if (value)
            transitions[i]->OnOwnerAddedToStage();
        else
            transitions[i]->OnOwnerRemovedFromStage();
    }
}

void GComponent::ApplyController(Controller* controller) {
    std::vector<Handle<GObject>> kids;
    kids.reserve(children.size());
    for (const auto& c : children) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (GObject* c = k.Get()) c->HandleControllerChanged(controller);
}

void GComponent::ChildBoundsChanged(GObject* child) {
    (void)child;
    // While constructing, each added child would cause a new measurement; ConstructFromResource
    // measures once at the end instead.
    if (!constructing) UpdateScrollContent();
}

void GComponent::UpdateScrollContent() {
    if (!scrollPane) return;
    const Rect b = GetBounds();
    // Content runs from the origin to the far edge, so a child 10 wide at x 50 makes it 60 wide.
    // Children wholly at negative positions give 0.
    scrollPane->SetContentSize(std::max(0.0f, b.XMax()), std::max(0.0f, b.YMax()));
}

void GComponent::HandleSizeChanged() {
    if (scrollPane) scrollPane->OnOwnerSizeChanged();
}

void GComponent::OnDispose() {
    // Transitions, controllers and the scroll pane live on until the memory goes: one of their own
    // callbacks may be what disposed the component.
    for (auto& t : transitions) t->Stop(false, false);
    auto kids = std::move(children);
    children.clear();
    // The list is emptied and the parent links cut before the children go, because Dispose on a
    // child that still has a parent would call back into RemoveChild here.
    for (auto& k : kids) k->parent = nullptr;
    kids.clear();
}

void GComponent::ConstructFromResource(const ComponentDesc& desc, int depth) {
    constructing = true;
    SetSize(desc.size.x, desc.size.y, true);
    SetSourceSize(desc.size);
    opaque = desc.opaque;
    margin = desc.margin;
    if (!desc.customData.empty()) SetCustomData(desc.customData);
    for (const auto& cd : desc.controllers) {
        Controller* c = AddController(cd.name, cd.pages);
        // An index outside the controller's pages is ignored.
        if (cd.selected > 0 && cd.selected < c->GetPageCount()) c->SetSelectedIndexSilently(cd.selected);
    }
    if (desc.overflow == OverflowType::Scroll)
        SetupScroll(desc.scroll);
    else
        overflow = desc.overflow;

    std::vector<std::pair<GObject*, const ChildDesc*>> built;
    built.reserve(desc.children.size());
    for (const auto& cd : desc.children) {
        GPtr<GObject> child = UIPackage::CreateChild(cd, desc.packageId, depth + 1);
        if (!child) continue;
        // Comes before AddChild, which needs the sorting order to choose the child's place.
        child->SetupBeforeAdd(cd);
        built.emplace_back(AddChild(std::move(child)), &cd);
    }
    // A second pass, because relations may name siblings that come later in the description. The
    // controllers that gears look up were created above.
    for (auto& [child, cd] : built) child->SetupAfterAdd(*cd);
    for (const auto& td : desc.transitions) transitions.push_back(std::make_unique<Transition>(this, td));
    ConstructExtension(desc);
    constructing = false;
    // Does the measuring that was held back, now that constructing is false. OnConstruct therefore
    // sees a finished component.
    ChildBoundsChanged(nullptr);
    OnConstruct();
}

}  // namespace engine::ui
