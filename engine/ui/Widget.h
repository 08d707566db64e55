#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class Controller;
class Panel;
class RootPanel;
class WidgetTween;
class PageBinding;
class PackageItem;
class Relations;
struct ChildDesc;

// Base of every UI object: geometry, look, touch state, events, relations, pageBindings and owned tweens.
// A child belongs to its parent component; a disposed object reads as none through handles.
class Widget : public engine::Object {
public:
    Widget();
    ~Widget() override;

    virtual WidgetKind GetWidgetKind() const = 0;

    // Hierarchy.
    Panel* GetParent() const { return parent; }
    // The UI parent, or for a loader's content the loader that shows it.
    Widget* GetDisplayParent() const;
    bool IsOnStage() const { return onStage; }
    // Takes the object out of its parent and hands ownership to the caller.
    WidgetPtr<Widget> RemoveFromParent();

    // Position of the top-left corner (or of the pivot when the pivot is the anchor), in the
    // parent's coordinates.
    float GetX() const { return x; }
    float GetY() const { return y; }
    Vector2 GetXY() const { return {x, y}; }
    void SetX(float value) { SetXY(value, y); }
    void SetY(float value) { SetXY(x, value); }
    void SetXY(float newX, float newY);
    void SetXY(Vector2 p) { SetXY(p.x, p.y); }

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    Vector2 GetSize() const { return {width, height}; }
    void SetWidth(float value) { SetSize(value, height); }
    void SetHeight(float value) { SetSize(width, value); }
    // With `ignorePivot` false, an object whose pivot is not its anchor keeps its pivot in place.
    void SetSize(float newWidth, float newHeight, bool ignorePivot = false);
    // Size times scale, as drawn.
    float ActualWidth() const;
    float ActualHeight() const;
    // The size the object had when it was built from its package.
    Vector2 GetSourceSize() const { return sourceSize; }

    Vector2 GetPivot() const { return pivot; }
    bool IsPlacedAtPivot() const { return placeAtPivot; }
    void SetPivot(float px, float py, bool asAnchor = false);

    // Rotation in degrees in the screen plane; the X and Y tilts are kept for a 3D backend.
    float GetRotation() const { return rotation; }
    void SetRotation(float degrees);
    float GetRotationX() const { return rotationX; }
    void SetRotationX(float degrees) { rotationX = degrees; }
    float GetRotationY() const { return rotationY; }
    void SetRotationY(float degrees) { rotationY = degrees; }

    float GetScaleX() const { return scale.x; }
    float GetScaleY() const { return scale.y; }
    Vector2 GetScale() const { return scale; }
    void SetScale(float sx, float sy);
    void SetScale(Vector2 s) { SetScale(s.x, s.y); }

    float GetAlpha() const { return alpha; }
    void SetAlpha(float value);
    bool IsVisible() const { return visible; }
    void SetVisible(bool value);
    // Own visibility and the display page binding's verdict on the current page.
    bool IsShownByPages() const { return visible && pageVisible; }
    bool IsTouchable() const { return touchable; }
    void SetTouchable(bool value);
    bool IsGreyed() const { return greyed; }
    void SetGreyed(bool value);
    // Enabled is touchable and not greyed; disabling greys the object and stops its touches.
    bool IsEnabled() const { return touchable && !greyed; }
    void SetEnabled(bool value);
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);

    // The object's scene-object side: active state and name, as a 3D backend would show them.
    bool IsActive() const { return active; }
    void SetActive(bool value) { active = value; }
    bool IsShownInTree() const;
    const std::string& GetSceneObjectName() const { return sceneObjectName; }
    void SetSceneObjectName(std::string value) { sceneObjectName = std::move(value); }

    // Drawing facts a backend reads: shader name and draw-call batching.
    const std::string& GetShader() const { return shader; }
    void SetShader(std::string value) { shader = std::move(value); }

    // Free payload of the code; custom data is the text the package gives the object.
    std::any data;
    const std::string& GetCustomData() const { return customData; }
    void SetCustomData(std::string value) { customData = std::move(value); }

    // Text and icon where the kind has them (text fields, labels, buttons, loaders, combo boxes).
    virtual std::string GetText() const { return {}; }
    virtual void SetText(const std::string& value) { (void)value; }
    virtual std::string GetIcon() const { return {}; }
    virtual void SetIcon(const std::string& value) { (void)value; }

    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }

    // Relations: this object follows `target` (its parent or a sibling).
    Relations& GetRelations();
    void AddRelation(Widget* target, Pin type, bool percent = false);
    void RemoveRelation(Widget* target, Pin type);

    PageBinding* GetPageBinding(int index) const;

    // Coordinate conversions. Global means stage coordinates (screen pixels, y down); root means
    // the UI root's design units.
    Vector2 LocalToGlobal(Vector2 p) const;
    Vector2 GlobalToLocal(Vector2 p) const;
    Vector2 LocalToUi(Vector2 p) const;
    Vector2 UiToLocal(Vector2 p) const;
    // A point of this object in `target`'s coordinates (the root's when target is none).
    Vector2 PointToWorld(Vector2 p, const Widget* target) const;
    // One step: local point to the parent's child coordinates and back.
    Vector2 LocalToParent(Vector2 p) const;
    Vector2 ParentToLocal(Vector2 p) const;

    // Centres the object in its parent (the root when it has none); with `restraint` it keeps
    // centred through relations.
    void Center(bool restraint = false);
    // Takes the root's size.
    void FillRoot();

    // Touch dragging.
    bool IsDraggable() const { return draggable; }
    void SetDraggable(bool value) { draggable = value; }
    void StartDrag(int touchId = -1);
    void StopDrag();
    bool IsDragging() const;

    // Tweens owned by this object: they die with it without a last call.
    WidgetTween& AnimateMove(Vector2 end, float duration);
    WidgetTween& AnimateMoveX(float end, float duration);
    WidgetTween& AnimateMoveY(float end, float duration);
    WidgetTween& AnimateScale(Vector2 end, float duration);
    WidgetTween& AnimateSize(Vector2 end, float duration);
    WidgetTween& AnimateFade(float end, float duration);
    WidgetTween& AnimateTurn(float end, float duration);

    // Removes the object from its parent and frees it; handles read none at once, owned tweens,
    // timers and transitions stop without a last call.
    void Dispose();
    bool IsDisposed() const { return disposed; }

    PackageItem* GetSourceItem() const { return packageItem.get(); }
    // "pkg://packageId/itemId" of the package item the object was built from, or empty.
    std::string ItemAddress() const;

    // Events.
    EventListener clicked{this};
    EventListener touchBegan{this};
    EventListener touchMoved{this};
    EventListener touchEnded{this};
    EventListener attached{this};
    EventListener detached{this};
    EventListener positionChanged{this};
    EventListener resized{this};
    EventListener dragBegan{this};
    EventListener dragMoved{this};
    EventListener dragEnded{this};

    // Internal: the object under a point given in this object's local coordinates.
    virtual Widget* HitTest(Vector2 local);
    // Internal: builds from a package child description (common and kind-specific fields).
    virtual void ReadOwnDesc(const ChildDesc& desc);
    virtual void ReadPlacedDesc(const ChildDesc& desc);
    // Internal: a controller of the parent changed page.
    virtual void AfterPageChange(Controller* controller);
    // Internal: the object became or stopped being part of the stage.
    virtual void SetOnStage(bool value);
    void SetSourceItem(std::shared_ptr<PackageItem> item) { packageItem = std::move(item); }
    void SetSourceSize(Vector2 size) { sourceSize = size; }
    // Internal: releases children, content and owned work; the memory stays until the owner frees it.
    void DisposeInternal();
    // Internal: apply of pageBindings and relations must not be recorded back into pageBindings.
    bool pageBindingLocked = false;
    void SetPageVisible(bool value);

protected:
    void DestroyNow() override;
    virtual void OnDispose() {}
    virtual void AfterResize() {}
    virtual void AfterMove() {}
    virtual void AfterGreyChange() {}
    virtual void AfterShowChange() {}
    // PageBindings record a property change made while their page is shown.
    void UpdatePageBinding(int index);
    bool HitTestRect(Vector2 local) const;
    bool CanBeHit() const;

private:
    friend class Panel;
    friend class Loader;
    friend class Relations;
    void NotifyPositionChanged(float dx, float dy);
    void NotifySizeChanged(float dw, float dh);

    Panel* parent = nullptr;
    Widget* displayOwner = nullptr;  // the loader showing this object as content
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 sourceSize{0, 0};
    Vector2 pivot{0, 0};
    bool placeAtPivot = false;
    float rotation = 0, rotationX = 0, rotationY = 0;
    Vector2 scale{1, 1};
    float alpha = 1;
    bool visible = true;
    bool pageVisible = true;
    bool touchable = true;
    bool greyed = false;
    bool active = true;
    bool onStage = false;
    bool disposed = false;
    bool draggable = false;
    int sortingOrder = 0;
    std::string sceneObjectName;
    std::string shader;
    std::string customData;
    std::shared_ptr<PackageItem> packageItem;  // kept: the package may be removed first
    std::unique_ptr<Relations> relations;
    std::vector<Widget*> relationDependents;  // objects whose relations target this one
    std::unique_ptr<PageBinding> pageBindings[6];
};

}  // namespace engine::ui
