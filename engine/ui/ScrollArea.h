#pragma once

#include <cstdint>

#include "engine/ui/EventListener.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class Panel;
class Widget;

// The scrolling of a component: a view of the owner's size over its children's content, moved by
// code or by dragging. Positions are in the owner's units, 0 at the content's start.
class ScrollArea {
public:
    ScrollArea(Panel* owner, ScrollType type);
    ~ScrollArea();
    ScrollArea(const ScrollArea&) = delete;
    ScrollArea& operator=(const ScrollArea&) = delete;

    Panel* GetOwner() const { return owner; }
    ScrollType GetScrollType() const { return type; }

    float GetPosX() const { return pos.x; }
    float GetPosY() const { return pos.y; }
    // Positions are clamped into [0, content - view]; `ani` moves there over a short tween.
    void SetPosX(float value, bool ani = false);
    void SetPosY(float value, bool ani = false);
    float GetFractionX() const;
    float GetFractionY() const;
    void SetFractionX(float value, bool ani = false);
    void SetFractionY(float value, bool ani = false);

    float GetViewWidth() const;
    float GetViewHeight() const;
    float GetContentWidth() const { return contentSize.x; }
    float GetContentHeight() const { return contentSize.y; }
    bool AtBottom() const;
    bool AtRight() const;

    void ScrollTop(bool ani = false) { SetFractionY(0, ani); }
    void ScrollBottom(bool ani = false) { SetFractionY(1, ani); }
    void ScrollLeft(bool ani = false) { SetFractionX(0, ani); }
    void ScrollRight(bool ani = false) { SetFractionX(1, ani); }
    // Brings a child (or a rectangle of the content) into view; with `setFirst` it goes to the
    // view's start.
    void ScrollToView(Widget* child, bool ani = false, bool setFirst = false);
    void ScrollToView(Rect rect, bool ani = false, bool setFirst = false);
    bool IsInView(const Widget* child) const;

    bool DragScrolls() const { return dragScrolls; }
    void SetDragScrolls(bool value) { dragScrolls = value; }
    bool IsDragging() const { return dragging; }

    EventListener scrolled;
    EventListener scrollSettled;

    // Internal.
    void SetContentSize(float w, float h);
    void OwnerResized();

private:
    void SetPos(Vector2 target, bool ani);
    void ApplyPos(Vector2 value);
    Vector2 MaxPos() const;
    void OnTouchBegin(UiEvent& context);
    void OnTouchMove(UiEvent& context);
    void OnTouchEnd(UiEvent& context);

    Panel* owner;
    ScrollType type;
    Vector2 pos{0, 0};
    Vector2 contentSize{0, 0};
    bool dragScrolls = true;
    bool dragging = false;
    bool pressed = false;
    int touchId = -1;
    Vector2 lastTouch{0, 0};
    Vector2 beginTouch{0, 0};
    std::uint64_t tweenId = 0;
};

}  // namespace engine::ui
