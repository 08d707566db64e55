/*
 * Holds the transform, look, tree links and lifetime shared by UI objects. Most setters return
 * early when nothing changes, store the new value, and then pass the change on to gears, the
 * parent and, for moves and resizes, related objects and listeners. Points are converted one
 * display parent at a time with LocalToParent and its inverse. Dispose first gets the object away
 * from its owner, and DisposeInternal tears it down once. Setup from a description has two halves:
 * SetupBeforeAdd for the object's own values, SetupAfterAdd for what needs the parent, siblings or
 * controllers.
 */
#include "engine/ui/GObject.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GTween.h"
#include "engine/ui/Gears.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/Relations.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// (1, 0) turned by 90 degrees gives (0, 1). The early return keeps unrotated points exact.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

GObject::GObject() = default;
GObject::~GObject() = default;

// Content held by a loader has no parent but a display owner, and this lets walks up the tree pass
// through it.
GObject* GObject::GetDisplayParent() const {
    return parent ? static_cast<GObject*>(parent) : displayOwner;
}

// The caller gets the ownership, so ignoring the result frees the object. Null means there was no
// parent to remove it from.
GPtr<GObject> GObject::RemoveFromParent() {
    if (!parent) return nullptr;
    return parent->RemoveChild(this);
}

void GObject::SetXY(float newX, float newY) {
    if (newX == x && newY == y) return;
    const float dx = newX - x, dy = newY - y;
    x = newX;
    y = newY;
    // Subclass hook first, then the gear, then the others; by then x and y hold the new position.
    HandlePositionChanged();
    UpdateGear(GearBase::XY);
    NotifyPositionChanged(dx, dy);
}

void GObject::SetSize(float newWidth, float newHeight, bool ignorePivot) {
    // Negative sizes become 0 before the comparison, so they count as no change on an object that
    // is already empty.
    newWidth = std::max(0.0f, newWidth);
    newHeight = std::max(0.0f, newHeight);
    if (newWidth == width && newHeight == height) return;
    const float dw = newWidth - width, dh = newHeight - height;
    width = newWidth;
    height = newHeight;
    // The pivot stays where it was on the parent unless it is the anchor already.
    if (!ignorePivot && !pivotAsAnchor && (pivot.x != 0 || pivot.y != 0)) {
        // The shift follows from the resize, so it must not reach the XY gear as a move of its
        // own. The old lock value is put back rather than false, which keeps a lock held by a
        // caller.
        const bool locked = gearLocked;
        gearLocked = true;
        // With pivot x 0.5 and a width going from 100 to 120, x moves by -10: from x 0 the middle
        // was at 50, and -10 + 60 is 50 again.
        SetXY(x - pivot.x * dw, y - pivot.y * dh);
        gearLocked = locked;
    }
    HandleSizeChanged();
    UpdateGear(GearBase::Size);
    NotifySizeChanged(dw, dh);
}

void GObject::NotifyPositionChanged(float dx, float dy) {
    if (!relationDependents.empty()) {
        // A copy is walked, because a dependent's reaction may change the list.
        const auto dependents = relationDependents;
        for (GObject* d : dependents)
            if (d->relations) d->relations->OnTargetMoved(this, dx, dy);
    }
    if (parent) parent->ChildBoundsChanged(this);
    if (!onPositionChanged.IsEmpty()) onPositionChanged.Call();
}

void GObject::NotifySizeChanged(float dw, float dh) {
    if (!relationDependents.empty()) {
        const auto dependents = relationDependents;
        // The last two values are the size before the change: going from 100 to 120 passes a
        // difference of 20 and an old width of 100.
        for (GObject* d : dependents)
            if (d->relations) d->relations->OnTargetResized(this, dw, dh, width - dw, height - dh);
    }
    if (parent) parent->ChildBoundsChanged(this);
    if (!onSizeChanged.IsEmpty()) onSizeChanged.Call();
}

// The absolute value keeps the size positive for objects mirrored by a negative scale.
float GObject::ActualWidth() const {
    return width * std::abs(scale.x);
}
float GObject::ActualHeight() const {
    return height * std::abs(scale.y);
}

void GObject::SetPivot(float px, float py, bool asAnchor) {
    pivot = {px, py};
    pivotAsAnchor = asAnchor;
    // With the pivot as anchor, x and y name the pivot point rather than the corner, so the bounds
    // can change although x and y do not.
    if (parent) parent->ChildBoundsChanged(this);
}

void GObject::SetRotation(float degrees) {
    if (rotation == degrees) return;
    rotation = degrees;
    UpdateGear(GearBase::Look);
}

void GObject::SetScale(float sx, float sy) {
    if (scale.x == sx && scale.y == sy) return;
    scale = {sx, sy};
    // The size gear holds scale along with width and height.
    UpdateGear(GearBase::Size);
    if (parent) parent->ChildBoundsChanged(this);
}

void GObject::SetAlpha(float value) {
    if (alpha == value) return;
    alpha = value;
    UpdateGear(GearBase::Look);
}

void GObject::SetVisible(bool value) {
    if (visible == value) return;
    visible = value;
    HandleVisibleChanged();
    if (parent) parent->ChildBoundsChanged(this);
}

// Kept apart from visible so that a gear can hide the object without overwriting what SetVisible
// chose. CanBeHit needs both to be true.
void GObject::SetGearVisible(bool value) {
    if (gearVisible == value) return;
    gearVisible = value;
    HandleVisibleChanged();
    if (parent) parent->ChildBoundsChanged(this);
}

void GObject::SetTouchable(bool value) {
    if (touchable == value) return;
    touchable = value;
    UpdateGear(GearBase::Look);
}

void GObject::SetGrayed(bool value) {
    if (grayed == value) return;
    grayed = value;
    HandleGrayedChanged();
    UpdateGear(GearBase::Look);
}

void GObject::SetEnabled(bool value) {
    SetGrayed(!value);
    SetTouchable(value);
}

void GObject::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    // Stored before the parent is told, as the parent reads it back to find the new place.
    sortingOrder = value;
    if (parent) parent->ChildSortingOrderChanged(this);
}

bool GObject::IsActiveInHierarchy() const {
    for (const GObject* o = this; o; o = o->GetDisplayParent())
        if (!o->active) return false;
    return true;
}

Relations& GObject::GetRelations() {
    // Created on first use, so objects without relations carry none. RemoveRelation does not
    // create it.
    if (!relations) relations = std::make_unique<Relations>(this);
    return *relations;
}

void GObject::AddRelation(GObject* target, RelationType type, bool percent) {
    GetRelations().Add(target, type, percent);
}

void GObject::RemoveRelation(GObject* target, RelationType type) {
    if (relations) relations->Remove(target, type);
}

GearBase* GObject::GetGear(int index) const {
    return index >= 0 && index < GearBase::Count ? gears[index].get() : nullptr;
}

// The index is not checked here, so callers must pass a valid gear kind. While gearLocked is set,
// changes are kept from the gear.
void GObject::UpdateGear(int index) {
    if (gearLocked || !gears[index]) return;
    gears[index]->UpdateState();
}

void GObject::HandleControllerChanged(Controller* controller) {
    for (auto& g : gears)
        if (g && g->GetController() == controller) g->Apply();
}

// Scales and rotates about the pivot, then places the result. At (10, 0), size 100 by 40, pivot
// (0.5, 0.5), scale 2 and no rotation, the pivot lies at (60, 20) on the parent, and local (0, 0)
// lands at (-40, -20). With the pivot as anchor, (x, y) is itself where the pivot lies.
Vector2 GObject::LocalToParent(Vector2 p) const {
    const Vector2 pivotPoint = pivot * Vector2(width, height);
    const Vector2 base = pivotAsAnchor ? Vector2(x, y) : Vector2(x, y) + pivotPoint;
    return base + Rotate((p - pivotPoint) * scale, rotation);
}

// Undoes LocalToParent in reverse order: move, rotate back, then unscale. A zero scale has no
// inverse, so that axis gives the pivot's coordinate instead of dividing by zero.
Vector2 GObject::ParentToLocal(Vector2 p) const {
    const Vector2 pivotPoint = pivot * Vector2(width, height);
    const Vector2 base = pivotAsAnchor ? Vector2(x, y) : Vector2(x, y) + pivotPoint;
    Vector2 v = Rotate(p - base, -rotation);
    v.x = scale.x != 0 ? v.x / scale.x : 0;
    v.y = scale.y != 0 ? v.y / scale.y : 0;
    return v + pivotPoint;
}

Vector2 GObject::LocalToRoot(Vector2 p) const {
    const GRoot* root = GRoot::Inst();
    for (const GObject* o = this; o && o != root; o = o->GetDisplayParent()) {
        p = o->LocalToParent(p);
        // Only a real parent shifts its children by margin and scroll; content held by a display
        // owner gets no such offset.
        if (o->parent) p += o->parent->ContainerOffset();
    }
    return p;
}

Vector2 GObject::RootToLocal(Vector2 p) const {
    const GRoot* root = GRoot::Inst();
    std::vector<const GObject*> chain;
    for (const GObject* o = this; o && o != root; o = o->GetDisplayParent()) chain.push_back(o);
    // The chain was collected from the inside out, so it is walked backwards, from the root
    // inwards. Each step takes the container offset off first, the mirror image of LocalToRoot.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GObject* o = *it;
        if (o->parent) p -= o->parent->ContainerOffset();
        p = o->ParentToLocal(p);
    }
    return p;
}

Vector2 GObject::LocalToGlobal(Vector2 p) const {
    const GRoot* root = GRoot::Inst();
    const Vector2 r = LocalToRoot(p);
    return root ? root->LocalToGlobal(r) : r;
}

Vector2 GObject::GlobalToLocal(Vector2 p) const {
    const GRoot* root = GRoot::Inst();
    return RootToLocal(root ? root->GlobalToLocal(p) : p);
}

Vector2 GObject::TransformPoint(Vector2 p, const GObject* target) const {
    const Vector2 r = LocalToRoot(p);
    // A null target leaves the point in root coordinates.
    return target ? target->RootToLocal(r) : r;
}

void GObject::Center(bool restraint) {
    GObject* r = parent ? static_cast<GObject*>(parent) : GRoot::Inst();
    if (!r) return;
    // Uses the scaled size: an object 100 wide at scale 2 in a parent 400 wide gets x 100. Without
    // a parent the root is used.
    SetXY((r->GetWidth() - ActualWidth()) / 2, (r->GetHeight() - ActualHeight()) / 2);
    if (restraint) {
        AddRelation(r, RelationType::Center_Center);
        AddRelation(r, RelationType::Middle_Middle);
    }
}

void GObject::MakeFullScreen() {
    if (const GRoot* root = GRoot::Inst()) SetSize(root->GetWidth(), root->GetHeight());
}

void GObject::StartDrag(int touchId) {
    UISystem* system = UISystem::Get();
    if (!system || !onStage || disposed) return;
    if (system->dragged.Get() == this) return;
    // Only one object is dragged at a time, so the other one's drag ends, with its end event,
    // before this one is recorded.
    if (GObject* other = system->dragged.Get()) other->StopDrag();
    system->dragged = this;
    system->dragTouchId = touchId;
    // Called once the drag is recorded, so IsDragging is already true for listeners.
    onDragStart.Call();
}

void GObject::StopDrag() {
    UISystem* system = UISystem::Get();
    if (!system || system->dragged.Get() != this) return;
    // Cleared before the event, so a listener that calls StopDrag again finds nothing to stop.
    system->dragged.Reset();
    system->dragTouchId = -1;
    onDragEnd.Call();
}

bool GObject::IsDragging() const {
    UISystem* system = UISystem::Get();
    return system && system->dragged.Get() == this;
}

// The tweens here start from the value at the time of the call. Each step goes through the
// ordinary setter, so gears, relations and the parent follow along, and SetTarget ties the tween
// to this object.
GTweener& GObject::TweenMove(Vector2 end, float duration) {
    return GTween::To(GetXY(), end, duration).SetTarget(this).OnUpdate([this](GTweener& t) {
        SetXY(t.Value2());
    });
}
GTweener& GObject::TweenMoveX(float end, float duration) {
    return GTween::To(x, end, duration).SetTarget(this).OnUpdate([this](GTweener& t) { SetX(t.Value()); });
}
GTweener& GObject::TweenMoveY(float end, float duration) {
    return GTween::To(y, end, duration).SetTarget(this).OnUpdate([this](GTweener& t) { SetY(t.Value()); });
}
GTweener& GObject::TweenScale(Vector2 end, float duration) {
    return GTween::To(scale, end, duration).SetTarget(this).OnUpdate([this](GTweener& t) {
        SetScale(t.Value2());
    });
}
GTweener& GObject::TweenResize(Vector2 end, float duration) {
    return GTween::To(GetSize(), end, duration).SetTarget(this).OnUpdate([this](GTweener& t) {
        SetSize(t.Value2().x, t.Value2().y);
    });
}
GTweener& GObject::TweenFade(float end, float duration) {
    return GTween::To(alpha, end, duration).SetTarget(this).OnUpdate([this](GTweener& t) {
        SetAlpha(t.Value());
    });
}
GTweener& GObject::TweenRotate(float end, float duration) {
    return GTween::To(rotation, end, duration).SetTarget(this).OnUpdate([this](GTweener& t) {
        SetRotation(t.Value());
    });
}

void GObject::Dispose() {
    if (disposed) return;
    if (GetObjectType() == ObjectType::Root) {
        Log::Warning("UI root cannot be disposed; it lives with the UI system");
        return;
    }
    // The removed child is destroyed inside this call and comes through Dispose again, now without
    // a parent, down to DisposeInternal. This object may be gone afterwards, so nothing of it may
    // be touched before returning.
    if (parent) {
        // Dropping the handed-back child frees it.
        parent->RemoveChild(this);
        return;
    }
    if (displayOwner) {
        // The cast relies on a display owner being a loader, so nothing else may be set as one.
        static_cast<GLoader*>(displayOwner)->ClearContent();
        return;
    }
    DisposeInternal();
}

void GObject::DisposeInternal() {
    if (disposed) return;
    // Set before anything is called, so a Dispose from within the teardown returns at once.
    disposed = true;
    // Tweens, timers and transitions owned by the object see their owner's handle read none and
    // end without a last call.
    MarkDead();
    // Its own relations go first, then those that others have to it. OnDispose comes last, when no
    // relation can react to it.
    if (relations) relations->ClearAll();
    if (!relationDependents.empty()) {
        // Emptied first, so that each dependent's unregistering finds nothing left to search.
        const auto dependents = std::move(relationDependents);
        relationDependents.clear();
        for (GObject* d : dependents)
            if (d->relations) d->relations->ClearFor(this);
    }
    OnDispose();
}

void GObject::DestroyNow() {
    Dispose();
}

std::string GObject::GetResourceURL() const {
    return packageItem ? packageItem->GetURL() : std::string();
}

void GObject::SetOnStage(bool value) {
    if (onStage == value) return;
    // Set before the event, so listeners read the new state and a repeated call does nothing.
    onStage = value;
    if (value)
        onAddedToStage.Call();
    else
        onRemovedFromStage.Call();
}

bool GObject::CanBeHit() const {
    return !disposed && visible && gearVisible && active && touchable;
}

// The right and bottom edges are outside: a width of 100 takes 0 but not 100, so two touching
// neighbours never both claim a point. An object of zero size cannot be hit.
bool GObject::HitTestRect(Vector2 local) const {
    return local.x >= 0 && local.y >= 0 && local.x < width && local.y < height;
}

GObject* GObject::HitTest(Vector2 local) {
    return CanBeHit() && HitTestRect(local) ? this : nullptr;
}

void GObject::SetupBeforeAdd(const ChildDesc& desc) {
    SetName(desc.name);
    gameObjectName = desc.name;
    // The described position already belongs to the described size, so no pivot shift is wanted.
    // Without a described size the object keeps the one it has.
    if (desc.hasSize) SetSize(desc.size.x, desc.size.y, true);
    SetXY(desc.position);
    SetPivot(desc.pivot.x, desc.pivot.y, desc.pivotAsAnchor);
    SetScale(desc.scale);
    SetRotation(desc.rotation);
    SetAlpha(desc.alpha);
    SetVisible(desc.visible);
    SetTouchable(desc.touchable);
    SetGrayed(desc.grayed);
    SetSortingOrder(desc.sortingOrder);
    if (!desc.customData.empty()) customData = desc.customData;
}

void GObject::SetupAfterAdd(const ChildDesc& desc) {
    for (const auto& r : desc.relations) {
        GObject* target = nullptr;
        // An empty name means the parent. A target that is not found is logged and skipped, and
        // the other relations still apply.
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
    for (const auto& g : desc.gears) {
        // Gears come after the values of SetupBeforeAdd are in place, because those values serve
        // as their defaults below.
        Controller* controller = parent ? parent->GetController(g.controller) : nullptr;
        if (!controller) {
            Log::Warning("UI gear of " + desc.name + " names a missing controller \"" + g.controller + "\"");
            continue;
        }
        std::unique_ptr<GearBase> gear;
        switch (g.kind) {
            case GearBase::Display:
                gear = std::make_unique<GearDisplay>(this, controller, g.pages);
                break;
            case GearBase::XY: {
                std::map<std::string, Vector2> values;
                // The helpers read a value by key, so the bare page value is wrapped in a small
                // object. The present position is the fallback.
                for (const auto& [page, v] : g.values.items())
                    values[page] = pj::Vec2(nlohmann::json{{"v", v}}, "v", GetXY());
                gear = std::make_unique<GearXY>(this, controller, std::move(values), GetXY());
                break;
            }
            case GearBase::Size: {
                const Vector4 own{width, height, scale.x, scale.y};
                std::map<std::string, Vector4> values;
                for (const auto& [page, v] : g.values.items()) {
                    Vector4 s = pj::Vec4(nlohmann::json{{"v", v}}, "v", own);
                    // Fewer than four numbers leave out the scale, so the page gets scale 1, even
                    // if the object's own scale differs.
                    if (!v.is_array() || v.size() < 4) s.z = s.w = 1;
                    values[page] = s;
                }
                gear = std::make_unique<GearSize>(this, controller, std::move(values), own);
                break;
            }
            case GearBase::Look: {
                const GearLookValue own{alpha, rotation, grayed, touchable};
                std::map<std::string, GearLookValue> values;
                // Keys are optional one by one: a page with only "alpha" keeps the object's own
                // rotation, grayed and touchable.
                for (const auto& [page, v] : g.values.items())
                    values[page] = {pj::Float(v, "alpha", own.alpha), pj::Float(v, "rotation", own.rotation),
                                    pj::Bool(v, "grayed", own.grayed),
                                    pj::Bool(v, "touchable", own.touchable)};
                gear = std::make_unique<GearLook>(this, controller, std::move(values), own);
                break;
            }
            case GearBase::Text:
            case GearBase::Icon: {
                const bool text = g.kind == GearBase::Text;
                const std::string own = text ? GetText() : GetIcon();
                std::map<std::string, std::string> values;
                for (const auto& [page, v] : g.values.items())
                    values[page] = pj::String(nlohmann::json{{"v", v}}, "v", own);
                if (text)
                    gear = std::make_unique<GearText>(this, controller, std::move(values), own);
                else
                    gear = std::make_unique<GearIcon>(this, controller, std::move(values), own);
                break;
            }
            default:
                break;
        }
        // An unknown kind made no gear; leaving here keeps it from being used as an index.
        if (!gear) continue;
        // A later gear of the same kind replaces an earlier one. Applying at once gives the object
        // the values of the page the controller is on now, without waiting for a change.
        gears[g.kind] = std::move(gear);
        gears[g.kind]->Apply();
    }
}

}  // namespace engine::ui
