/*
 * Implements what all UI objects share: geometry, look, coordinate conversion, dragging, tweens,
 * disposal and building from a package description. Most setters follow one path: return if
 * nothing changes, store the value, call the subclass hook, record the change in the matching page
 * binding, then tell dependents, parent and listeners. The early return also ends chains of
 * objects that move each other once their values settle. Tween updates use the same setters, so an
 * animated change reaches relations and bindings like a direct one.
 */
#include "engine/ui/Widget.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/PageBindings.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Relations.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WidgetTweens.h"

namespace engine::ui {
namespace {

// With y pointing down, positive degrees turn clockwise on screen: (1, 0) turned by 90 becomes (0,
// 1), apart from rounding.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * Maths::kRadPerDeg;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Widget::Widget() = default;
Widget::~Widget() = default;

Widget* Widget::GetDisplayParent() const {
    return parent ? static_cast<Widget*>(parent) : displayOwner;
}

// The caller becomes the owner, so ignoring the result frees the object. Null means it had no
// parent, as for a loader's content.
WidgetPtr<Widget> Widget::RemoveFromParent() {
    if (!parent) return nullptr;
    return parent->RemoveChild(this);
}

void Widget::SetXY(float newX, float newY) {
    if (newX == x && newY == y) return;
    const float dx = newX - x, dy = newY - y;
    x = newX;
    y = newY;
    // The new position is stored before the hook, the binding and the dependents run, so all of
    // them read the new values, while the deltas tell how far it moved.
    AfterMove();
    UpdatePageBinding(PageBinding::XY);
    NotifyPositionChanged(dx, dy);
}

void Widget::SetSize(float newWidth, float newHeight, bool ignorePivot) {
    newWidth = std::max(0.0f, newWidth);
    newHeight = std::max(0.0f, newHeight);
    if (newWidth == width && newHeight == height) return;
    const float dw = newWidth - width, dh = newHeight - height;
    width = newWidth;
    height = newHeight;
    // The pivot stays where it was on the parent unless it is the anchor already.
    if (!ignorePivot && !placeAtPivot && (pivot.x != 0 || pivot.y != 0)) {
        const bool locked = pageBindingLocked;
        // The shift below only compensates for the resize, so the XY binding must not record it as
        // a chosen position. The former lock value is put back, which keeps a lock set by an outer
        // caller.
        pageBindingLocked = true;
        // Growing the width from 100 to 200 with pivot.x 0.5 gives dw 100, so x drops by 50; from
        // x = 0 the pivot lies at 50 both before and after.
        SetXY(x - pivot.x * dw, y - pivot.y * dh);
        pageBindingLocked = locked;
    }
    AfterResize();
    UpdatePageBinding(PageBinding::Size);
    NotifySizeChanged(dw, dh);
}

void Widget::NotifyPositionChanged(float dx, float dy) {
    if (!relationDependents.empty()) {
        // Walks a copy, because a dependent that reacts may change its relations and with them
        // this list.
        const auto dependents = relationDependents;
        for (Widget* d : dependents)
            if (d->relations) d->relations->OnTargetMoved(this, dx, dy);
    }
    if (parent) parent->ChildBoundsChanged(this);
    if (!positionChanged.IsEmpty()) positionChanged.Call();
}

void Widget::NotifySizeChanged(float dw, float dh) {
    if (!relationDependents.empty()) {
        const auto dependents = relationDependents;
        // The fields already hold the new size, so the old one is worked out from the deltas:
        // width 120 with dw 20 was 100 before.
        for (Widget* d : dependents)
            if (d->relations) d->relations->OnTargetResized(this, dw, dh, width - dw, height - dh);
    }
    if (parent) parent->ChildBoundsChanged(this);
    if (!resized.IsEmpty()) resized.Call();
}

float Widget::ActualWidth() const {
    // A negative scale mirrors the object, but its extent stays positive.
    return width * std::abs(scale.x);
}
float Widget::ActualHeight() const {
    return height * std::abs(scale.y);
}

// Leaves x and y as they are, so switching the anchor moves the object on its parent. At x = 10
// and unscaled width 100, pivot.x 0.5 as anchor puts the left edge at -40 instead of 10.
void Widget::SetPivot(float px, float py, bool asAnchor) {
    pivot = {px, py};
    placeAtPivot = asAnchor;
    if (parent) parent->ChildBoundsChanged(this);
}

void Widget::SetRotation(float degrees) {
    if (rotation == degrees) return;
    rotation = degrees;
    UpdatePageBinding(PageBinding::Look);
}

void Widget::SetScale(float sx, float sy) {
    if (scale.x == sx && scale.y == sy) return;
    scale = {sx, sy};
    // Scale is recorded by the Size binding, whose values hold width, height and both scales.
    UpdatePageBinding(PageBinding::Size);
    if (parent) parent->ChildBoundsChanged(this);
}

void Widget::SetAlpha(float value) {
    if (alpha == value) return;
    alpha = value;
    UpdatePageBinding(PageBinding::Look);
}

void Widget::SetVisible(bool value) {
    if (visible == value) return;
    visible = value;
    AfterShowChange();
    if (parent) parent->ChildBoundsChanged(this);
}

// Kept apart from SetVisible so that a page can hide the object and show it again without losing
// the visibility the code chose.
void Widget::SetPageVisible(bool value) {
    if (pageVisible == value) return;
    pageVisible = value;
    AfterShowChange();
    if (parent) parent->ChildBoundsChanged(this);
}

void Widget::SetTouchable(bool value) {
    if (touchable == value) return;
    touchable = value;
    UpdatePageBinding(PageBinding::Look);
}

void Widget::SetGreyed(bool value) {
    if (greyed == value) return;
    greyed = value;
    AfterGreyChange();
    UpdatePageBinding(PageBinding::Look);
}

// Overwrites both flags: enabling an object that was made untouchable separately makes it
// touchable again.
void Widget::SetEnabled(bool value) {
    SetGreyed(!value);
    SetTouchable(value);
}

void Widget::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    if (parent) parent->ResortChildren(this);
}

bool Widget::IsShownInTree() const {
    // Looks at the active flags alone, from the object up through parents and loaders; visibility
    // and alpha don't count here.
    for (const Widget* o = this; o; o = o->GetDisplayParent())
        if (!o->active) return false;
    return true;
}

Relations& Widget::GetRelations() {
    if (!relations) relations = std::make_unique<Relations>(this);
    return *relations;
}

void Widget::AddRelation(Widget* target, Pin type, bool percent) {
    GetRelations().Add(target, type, percent);
}

void Widget::RemoveRelation(Widget* target, Pin type) {
    if (relations) relations->Remove(target, type);
}

PageBinding* Widget::GetPageBinding(int index) const {
    return index >= 0 && index < PageBinding::Count ? pageBindings[index].get() : nullptr;
}

void Widget::UpdatePageBinding(int index) {
    // The index is used unchecked, so it must be one of the PageBinding kinds, unlike in
    // GetPageBinding, which accepts any number. While locked, changes made by applying a page
    // aren't recorded as new page values.
    if (pageBindingLocked || !pageBindings[index]) return;
    pageBindings[index]->UpdateState();
}

void Widget::AfterPageChange(Controller* controller) {
    for (auto& g : pageBindings)
        if (g && g->GetController() == controller) g->Apply();
}

// Scales, then rotates about the pivot, then moves to the parent's coordinates. Size 100 x 50,
// pivot (0.5, 0.5), position (10, 20), scale 2, no rotation, not anchored at the pivot: local (0,
// 0) lies (-50, -25) from the pivot, doubles to (-100, -50), and from the base (60, 45) lands on
// (-40, -5).
Vector2 Widget::LocalToParent(Vector2 p) const {
    const Vector2 pivotPoint = pivot * Vector2(width, height);
    const Vector2 base = placeAtPivot ? Vector2(x, y) : Vector2(x, y) + pivotPoint;
    return base + Rotate((p - pivotPoint) * scale, rotation);
}

// Undoes LocalToParent in reverse order: move, rotation, scale. The order matters when the scale
// differs per axis. An axis with scale 0 can't be inverted, so each point on it maps to the pivot.
Vector2 Widget::ParentToLocal(Vector2 p) const {
    const Vector2 pivotPoint = pivot * Vector2(width, height);
    const Vector2 base = placeAtPivot ? Vector2(x, y) : Vector2(x, y) + pivotPoint;
    Vector2 v = Rotate(p - base, -rotation);
    v.x = scale.x != 0 ? v.x / scale.x : 0;
    v.y = scale.y != 0 ? v.y / scale.y : 0;
    return v + pivotPoint;
}

Vector2 Widget::LocalToUi(Vector2 p) const {
    const RootPanel* root = RootPanel::Get();
    // Stops below the root, so the result is in the root's own units. A parent panel adds its
    // container offset at each step; a loader showing this object as content adds none, since then
    // there is no parent.
    for (const Widget* o = this; o && o != root; o = o->GetDisplayParent()) {
        p = o->LocalToParent(p);
        if (o->parent) p += o->parent->ContainerOffset();
    }
    return p;
}

Vector2 Widget::UiToLocal(Vector2 p) const {
    const RootPanel* root = RootPanel::Get();
    std::vector<const Widget*> chain;
    for (const Widget* o = this; o && o != root; o = o->GetDisplayParent()) chain.push_back(o);
    // The chain was gathered from the object upwards, but the conversion has to start at the
    // outermost ancestor, so it is walked backwards. Each step takes off the container offset
    // before ParentToLocal, mirroring LocalToUi.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Widget* o = *it;
        if (o->parent) p -= o->parent->ContainerOffset();
        p = o->ParentToLocal(p);
    }
    return p;
}

Vector2 Widget::LocalToGlobal(Vector2 p) const {
    const RootPanel* root = RootPanel::Get();
    const Vector2 r = LocalToUi(p);
    // Without a root, UI and global coordinates are treated as the same.
    return root ? root->LocalToGlobal(r) : r;
}

Vector2 Widget::GlobalToLocal(Vector2 p) const {
    const RootPanel* root = RootPanel::Get();
    return UiToLocal(root ? root->GlobalToLocal(p) : p);
}

// Goes through the root's coordinates, so the two objects may sit in different branches of the
// tree.
Vector2 Widget::PointToWorld(Vector2 p, const Widget* target) const {
    const Vector2 r = LocalToUi(p);
    return target ? target->UiToLocal(r) : r;
}

void Widget::Center(bool restraint) {
    // An object without a parent is centred on the root; with neither, nothing happens and no
    // relations are added.
    Widget* r = parent ? static_cast<Widget*>(parent) : RootPanel::Get();
    if (!r) return;
    SetXY((r->GetWidth() - ActualWidth()) / 2, (r->GetHeight() - ActualHeight()) / 2);
    if (restraint) {
        AddRelation(r, Pin::CenterToCenter);
        AddRelation(r, Pin::MiddleToMiddle);
    }
}

void Widget::FillRoot() {
    if (const RootPanel* root = RootPanel::Get()) SetSize(root->GetWidth(), root->GetHeight());
}

void Widget::StartDrag(int touchId) {
    UISystem* system = UISystem::Get();
    if (!system || !onStage || disposed) return;
    if (system->dragged.Get() == this) return;
    // One object drags at a time. The earlier one is stopped first, so its dragEnded fires before
    // this object's dragBegan.
    if (Widget* other = system->dragged.Get()) other->StopDrag();
    system->dragged = this;
    system->dragTouchId = touchId;
    dragBegan.Call();
}

void Widget::StopDrag() {
    UISystem* system = UISystem::Get();
    if (!system || system->dragged.Get() != this) return;
    // Cleared before the event, so a dragEnded handler sees the drag as over and can start another
    // without it being wiped afterwards.
    system->dragged.Reset();
    system->dragTouchId = -1;
    dragEnded.Call();
}

bool Widget::IsDragging() const {
    UISystem* system = UISystem::Get();
    return system && system->dragged.Get() == this;
}

// Starts from the position at the time of the call. The update captures a raw pointer, so
// SetTarget is needed: it ties the tween to this object, which keeps the update from running after
// the object is disposed. The other Animate methods work the same way.
WidgetTween& Widget::AnimateMove(Vector2 end, float duration) {
    return WidgetTweens::To(GetXY(), end, duration).SetTarget(this).OnUpdate([this](WidgetTween& t) {
        SetXY(t.Value2());
    });
}
WidgetTween& Widget::AnimateMoveX(float end, float duration) {
    return WidgetTweens::To(x, end, duration).SetTarget(this).OnUpdate([this](WidgetTween& t) {
        SetX(t.Value());
    });
}
WidgetTween& Widget::AnimateMoveY(float end, float duration) {
    return WidgetTweens::To(y, end, duration).SetTarget(this).OnUpdate([this](WidgetTween& t) {
        SetY(t.Value());
    });
}
WidgetTween& Widget::AnimateScale(Vector2 end, float duration) {
    return WidgetTweens::To(scale, end, duration).SetTarget(this).OnUpdate([this](WidgetTween& t) {
        SetScale(t.Value2());
    });
}
WidgetTween& Widget::AnimateSize(Vector2 end, float duration) {
    return WidgetTweens::To(GetSize(), end, duration).SetTarget(this).OnUpdate([this](WidgetTween& t) {
        SetSize(t.Value2().x, t.Value2().y);
    });
}
WidgetTween& Widget::AnimateFade(float end, float duration) {
    return WidgetTweens::To(alpha, end, duration).SetTarget(this).OnUpdate([this](WidgetTween& t) {
        SetAlpha(t.Value());
    });
}
WidgetTween& Widget::AnimateTurn(float end, float duration) {
    return WidgetTweens::To(rotation, end, duration).SetTarget(this).OnUpdate([this](WidgetTween& t) {
        SetRotation(t.Value());
    });
}

// Takes one of three routes, depending on who holds the object. A child is removed from its
// parent, content is cleared by its loader, and a free-standing object is only disposed here, its
// memory staying with whoever owns the pointer. The root refuses.
void Widget::Dispose() {
    if (disposed) return;
    if (GetWidgetKind() == WidgetKind::Root) {
        Log::Warning("UI root cannot be disposed; it lives with the UI system");
        return;
    }
    if (parent) {
        // Dropping the handed-back child frees it.
        parent->RemoveChild(this);
        return;
    }
    if (displayOwner) {
        static_cast<Loader*>(displayOwner)->ClearContent();
        return;
    }
    DisposeInternal();
}

void Widget::DisposeInternal() {
    if (disposed) return;
    // Set before any cleanup, so a nested call returns at once. The owner's deleter also calls
    // this method again after an explicit Dispose, and that second call must do nothing.
    disposed = true;
    // Tweens, timers and transitions owned by the object see their owner's handle read none and
    // end without a last call.
    MarkDead();
    // Both directions are cut: this object stops following its targets, then the objects that
    // follow it drop their relations to it, so neither side keeps a pointer to a widget about to
    // be freed.
    if (relations) relations->ClearAll();
    if (!relationDependents.empty()) {
        // Emptied first, so that each dependent's unregistering finds nothing left to search.
        const auto dependents = std::move(relationDependents);
        relationDependents.clear();
        for (Widget* d : dependents)
            if (d->relations) d->relations->ClearFor(this);
    }
    OnDispose();
}

void Widget::DestroyNow() {
    Dispose();
}

std::string Widget::ItemAddress() const {
    return packageItem ? packageItem->GetURL() : std::string();
}

void Widget::SetOnStage(bool value) {
    if (onStage == value) return;
    // Stored before the event, so handlers of attached and detached read the new state.
    onStage = value;
    if (value)
        attached.Call();
    else
        detached.Call();
}

bool Widget::CanBeHit() const {
    return !disposed && visible && pageVisible && active && touchable;
}

bool Widget::HitTestRect(Vector2 local) const {
    // The right and bottom edges are outside: at width 100, x = 0 hits and x = 100 doesn't, so two
    // objects side by side don't both claim the shared edge.
    return local.x >= 0 && local.y >= 0 && local.x < width && local.y < height;
}

Widget* Widget::HitTest(Vector2 local) {
    return CanBeHit() && HitTestRect(local) ? this : nullptr;
}

// Goes through the ordinary setters, so bindings already in place would record these values as
// page values.
void Widget::ReadOwnDesc(const ChildDesc& desc) {
    SetName(desc.name);
    sceneObjectName = desc.name;
    // Ignores the pivot, because the description gives the position itself and resizing mustn't
    // shift it.
    if (desc.hasSize) SetSize(desc.size.x, desc.size.y, true);
    SetXY(desc.position);
    SetPivot(desc.pivot.x, desc.pivot.y, desc.placeAtPivot);
    SetScale(desc.scale);
    SetRotation(desc.rotation);
    SetAlpha(desc.alpha);
    SetVisible(desc.visible);
    SetTouchable(desc.touchable);
    SetGreyed(desc.greyed);
    SetSortingOrder(desc.sortingOrder);
    if (!desc.customData.empty()) customData = desc.customData;
}

// Needs the object to be in its parent already, with the siblings it names, because targets and
// controllers are looked up there. A name that isn't found is logged and skipped, and the rest
// still applies.
void Widget::ReadPlacedDesc(const ChildDesc& desc) {
    for (const auto& r : desc.relations) {
        Widget* target = nullptr;
        // An empty target name means the parent.
        if (r.target.empty())
            target = parent;
        else if (parent)
            target = parent->GetChild(r.target);
        if (!target) {
            Log::Warning("UI relation of " + desc.name + " names a missing target \"" + r.target + "\"");
            continue;
        }
        for (const auto& [type, percent] : r.types) AddRelation(target, type, percent);
    }
    for (const auto& g : desc.pageBindings) {
        Controller* controller = parent ? parent->GetController(g.controller) : nullptr;
        if (!controller) {
            Log::Warning("UI page binding of " + desc.name + " names a missing controller \"" + g.controller +
                         "\"");
            continue;
        }
        std::unique_ptr<PageBinding> binding;
        switch (g.kind) {
            case PageBinding::Display:
                binding = std::make_unique<PageDisplay>(this, controller, g.pages);
                break;
            case PageBinding::XY: {
                std::map<std::string, Vector2> values;
                // The reader looks values up by key, so the bare page value is wrapped under "v".
                // The current position serves as the fallback and is also handed to the binding.
                for (const auto& [page, v] : g.values.items())
                    values[page] = pj::Vec2(nlohmann::json{{"v", v}}, "v", GetXY());
                binding = std::make_unique<PageXY>(this, controller, std::move(values), GetXY());
                break;
            }
            case PageBinding::Size: {
                const Vector4 own{width, height, scale.x, scale.y};
                std::map<std::string, Vector4> values;
                for (const auto& [page, v] : g.values.items()) {
                    Vector4 s = pj::Vec4(nlohmann::json{{"v", v}}, "v", own);
                    // An entry with fewer than four elements gets scale 1, not the object's
                    // present scale: [200, 80] on an object scaled by 2 ends with scale (1, 1).
                    if (!v.is_array() || v.size() < 4) s.z = s.w = 1;
                    values[page] = s;
                }
                binding = std::make_unique<PageSize>(this, controller, std::move(values), own);
                break;
            }
            case PageBinding::Look: {
                const PageLookValue own{alpha, rotation, greyed, touchable};
                std::map<std::string, PageLookValue> values;
                for (const auto& [page, v] : g.values.items())
                    values[page] = {pj::Float(v, "alpha", own.alpha), pj::Float(v, "rotation", own.rotation),
                                    pj::Bool(v, "greyed", own.greyed),
                                    pj::Bool(v, "touchable", own.touchable)};
                binding = std::make_unique<PageLook>(this, controller, std::move(values), own);
                break;
            }
            case PageBinding::Text:
            case PageBinding::Icon: {
                const bool text = g.kind == PageBinding::Text;
                // Kinds that don't override these getters give an empty string here.
                const std::string own = text ? GetText() : GetIcon();
                std::map<std::string, std::string> values;
                for (const auto& [page, v] : g.values.items())
                    values[page] = pj::String(nlohmann::json{{"v", v}}, "v", own);
                if (text)
                    binding = std::make_unique<PageText>(this, controller, std::move(values), own);
                else
                    binding = std::make_unique<PageIcon>(this, controller, std::move(values), own);
                break;
            }
            default:
                break;
        }
        // A kind not handled above leaves no binding and is passed over without a warning.
        if (!binding) continue;
        // There is one slot per kind, so a second description of the same kind replaces the first.
        pageBindings[g.kind] = std::move(binding);
        // Applied at once, so the object matches the controller's current page without waiting for
        // a page change. Later bindings in the list then read their own values from the object as
        // this one left it.
        pageBindings[g.kind]->Apply();
    }
}

}  // namespace engine::ui
