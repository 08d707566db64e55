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
    float GetPercX() const;
    float GetPercY() const;
    void SetPercX(float value, bool ani = false);
    void SetPercY(float value, bool ani = false);

    float GetViewWidth() const;
    float GetViewHeight() const;
    float GetContentWidth() const { return contentSize.x; }
    float GetContentHeight() const { return contentSize.y; }
    bool IsBottomMost() const;
    bool IsRightMost() const;

    void ScrollTop(bool ani = false) { SetPercY(0, ani); }
    void ScrollBottom(bool ani = false) { SetPercY(1, ani); }
    void ScrollLeft(bool ani = false) { SetPercX(0, ani); }
    void ScrollRight(bool ani = false) { SetPercX(1, ani); }
    // Brings a child (or a rectangle of the content) into view; with `setFirst` it goes to the
    // view's start.
    void ScrollToView(Widget* child, bool ani = false, bool setFirst = false);
    void ScrollToView(Rect rect, bool ani = false, bool setFirst = false);
    bool IsChildInView(const Widget* child) const;

    bool IsTouchEffect() const { return touchEffect; }
    void SetTouchEffect(bool value) { touchEffect = value; }
    bool IsDragging() const { return dragging; }

    EventListener onScroll;
    EventListener onScrollEnd;

    // Internal.
    void SetContentSize(float w, float h);
    void OnOwnerSizeChanged();

private:
    void SetPos(Vector2 target, bool ani);
    void ApplyPos(Vector2 value);
    Vector2 MaxPos() const;
    void OnTouchBegin(EventContext& context);
    void OnTouchMove(EventContext& context);
    void OnTouchEnd(EventContext& context);

    Panel* owner;
    ScrollType type;
    Vector2 pos{0, 0};
    Vector2 contentSize{0, 0};
    bool touchEffect = true;
    bool dragging = false;
    bool pressed = false;
    int touchId = -1;
    Vector2 lastTouch{0, 0};
    Vector2 beginTouch{0, 0};
    std::uint64_t tweenId = 0;
};

}  // namespace engine::ui
