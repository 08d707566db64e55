/*
 * Moves a view over an owner's content by code, by tween or by dragging. Requests from code and
 * drags go through SetPos, which clamps the target, stops a running tween and either jumps or
 * starts a new one. ApplyPos is where the position changes and `scrolled` fires, for jumps, tween
 * steps and shrinking content alike. Dragging runs as press, threshold, drag and release for one
 * touch id, and takes the click from the touched widget once the threshold is reached.
 * `scrollSettled` marks the end of a tween or a drag, not of a plain jump.
 */
#include "engine/ui/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UiSettings.h"
#include "engine/ui/WidgetTweens.h"

namespace engine::ui {
namespace {
constexpr float kScrollTime = 0.3f;
}

ScrollArea::ScrollArea(Panel* owner, ScrollType type)
    : scrolled(owner), scrollSettled(owner), owner(owner), type(type) {
    // Capture listeners on the owner run before those of the widgets inside it, so a touch that
    // begins on a child can still scroll.
    owner->touchBegan.AddCapture([this](UiEvent& c) { OnTouchBegin(c); });
    owner->touchMoved.AddCapture([this](UiEvent& c) { OnTouchMove(c); });
    owner->touchEnded.AddCapture([this](UiEvent& c) { OnTouchEnd(c); });
}

ScrollArea::~ScrollArea() {
    // The tween's callbacks hold `this`, so it must not outlive the area.
    if (tweenId) WidgetTweens::Kill(tweenId);
}

float ScrollArea::GetViewWidth() const {
    return owner->GetWidth();
}
float ScrollArea::GetViewHeight() const {
    return owner->GetHeight();
}

Vector2 ScrollArea::MaxPos() const {
    // Content 500 in a view of 200 allows 0 to 300. Content smaller than the view gives 0, which
    // pins the position to the start.
    return {std::max(0.0f, contentSize.x - GetViewWidth()), std::max(0.0f, contentSize.y - GetViewHeight())};
}

float ScrollArea::GetFractionX() const {
    // With nothing to scroll the fraction is 0 instead of a division by zero.
    return MaxPos().x > 0 ? pos.x / MaxPos().x : 0;
}
float ScrollArea::GetFractionY() const {
    return MaxPos().y > 0 ? pos.y / MaxPos().y : 0;
}

void ScrollArea::SetPosX(float value, bool ani) {
    SetPos({value, pos.y}, ani);
}
void ScrollArea::SetPosY(float value, bool ani) {
    SetPos({pos.x, value}, ani);
}
void ScrollArea::SetFractionX(float value, bool ani) {
    SetPosX(MaxPos().x * std::clamp(value, 0.0f, 1.0f), ani);
}
void ScrollArea::SetFractionY(float value, bool ani) {
    SetPosY(MaxPos().y * std::clamp(value, 0.0f, 1.0f), ani);
}

bool ScrollArea::AtBottom() const {
    // The half unit absorbs rounding. Content that fits the view counts as at the bottom as well.
    return pos.y >= MaxPos().y - 0.5f;
}
bool ScrollArea::AtRight() const {
    return pos.x >= MaxPos().x - 0.5f;
}

void ScrollArea::SetPos(Vector2 target, bool ani) {
    const Vector2 maxPos = MaxPos();
    target = {std::clamp(target.x, 0.0f, maxPos.x), std::clamp(target.y, 0.0f, maxPos.y)};
    // An older tween would keep overwriting the new position, so it ends for jumps too.
    if (tweenId) {
        WidgetTweens::Kill(tweenId);
        tweenId = 0;
    }
    // An animated request to the current position starts no tween, so neither `scrolled` nor
    // `scrollSettled` fires for it.
    if (!ani || target == pos) {
        ApplyPos(target);
        return;
    }
    // The tween is the owner's: a disposed owner takes its scroll tween along.
    WidgetTween& t = WidgetTweens::To(pos, target, kScrollTime)
                         .SetEase(EaseType::CubicOut)
                         .SetRealTime(true)
                         .SetTarget(owner)
                         .OnUpdate([this](WidgetTween& tw) { ApplyPos(tw.Value2()); });
    t.OnComplete([this] {
        // Cleared before the listeners run: one of them may start the next scroll, and clearing
        // afterwards would lose that tween's id.
        tweenId = 0;
        scrollSettled.Call();
    });
    tweenId = t.Id();
}

void ScrollArea::ApplyPos(Vector2 value) {
    if (value == pos) return;
    pos = value;
    // A list handles the new position first, so `scrolled` listeners run after it has caught up.
    if (auto* list = dynamic_cast<ListView*>(owner)) list->HandleScroll();
    scrolled.Call();
}

void ScrollArea::ScrollToView(Widget* child, bool ani, bool setFirst) {
    // Only direct children qualify, because a child's position is read as a position in the
    // owner's content.
    if (!child || child->GetParent() != owner) return;
    ScrollToView(Rect{child->GetX(), child->GetY(), child->ActualWidth(), child->ActualHeight()}, ani,
                 setFirst);
}

void ScrollArea::ScrollToView(Rect rect, bool ani, bool setFirst) {
    Vector2 target = pos;
    if (type != ScrollType::Horizontal) {
        const float view = GetViewHeight();
        // A rectangle already inside the view leaves the axis alone. One past the end moves by the
        // least needed: view 100, position 0 and a rectangle from 150 to 180 give 80. One as large
        // as the view or larger shows its start.
        if (setFirst || rect.y < pos.y || rect.height >= view)
            target.y = rect.y;
        else if (rect.YMax() > pos.y + view)
            target.y = rect.YMax() - view;
    }
    if (type != ScrollType::Vertical) {
        const float view = GetViewWidth();
        if (setFirst || rect.x < pos.x || rect.width >= view)
            target.x = rect.x;
        else if (rect.XMax() > pos.x + view)
            target.x = rect.XMax() - view;
    }
    SetPos(target, ani);
}

bool ScrollArea::IsInView(const Widget* child) const {
    if (!child) return false;
    const Rect view{pos.x, pos.y, GetViewWidth(), GetViewHeight()};
    const Rect r{child->GetX(), child->GetY(), child->ActualWidth(), child->ActualHeight()};
    // A partly visible child counts; one that merely touches the view's edge does not.
    return r.XMax() > view.x && r.x < view.XMax() && r.YMax() > view.y && r.y < view.YMax();
}

void ScrollArea::SetContentSize(float w, float h) {
    contentSize = {w, h};
    const Vector2 maxPos = MaxPos();
    // Shrinking content pulls the position back: at 300 with a view of 200, content cut to 350
    // leaves 150.
    if (pos.x > maxPos.x || pos.y > maxPos.y)
        ApplyPos({std::min(pos.x, maxPos.x), std::min(pos.y, maxPos.y)});
}

void ScrollArea::OwnerResized() {
    // The same content in another view size has another range, so the position is checked again.
    SetContentSize(contentSize.x, contentSize.y);
}

void ScrollArea::OnTouchBegin(UiEvent& c) {
    if (!dragScrolls) return;
    pressed = true;
    dragging = false;
    // A later press takes over the drag; moves of the earlier touch no longer match and are
    // ignored.
    touchId = c.pointer.touchId;
    beginTouch = lastTouch = c.pointer.position;
    if (tweenId) {
        WidgetTweens::Kill(tweenId);
        tweenId = 0;
    }
}

void ScrollArea::OnTouchMove(UiEvent& c) {
    if (!pressed || c.pointer.touchId != touchId) return;
    const Vector2 p = c.pointer.position;
    if (!dragging) {
        const Vector2 moved = p - beginTouch;
        // Distance counts along the scroll axis only, so a sideways swipe over a vertical area
        // starts no drag and keeps the child's click.
        const float along = type == ScrollType::Horizontal ? std::abs(moved.x)
                            : type == ScrollType::Vertical ? std::abs(moved.y)
                                                           : std::max(std::abs(moved.x), std::abs(moved.y));
        if (along < UiSettings::dragThreshold) return;
        dragging = true;
        Stage::DropClick(touchId);
    }
    const RootPanel* root = RootPanel::Get();
    const float s = root ? root->GetUiScale() : 1;
    // Touches are in screen pixels and positions in UI units: 30 pixels at scale 2 scroll by 15.
    // `lastTouch` is still the press point on the first step, so the distance used up by the
    // threshold is included.
    Vector2 delta = (p - lastTouch) / s;
    lastTouch = p;
    if (type == ScrollType::Horizontal) delta.y = 0;
    if (type == ScrollType::Vertical) delta.x = 0;
    // Subtracted because the content follows the finger: moving up raises the position.
    SetPos(pos - delta, false);
}

void ScrollArea::OnTouchEnd(UiEvent& c) {
    if (!pressed || c.pointer.touchId != touchId) return;
    pressed = false;
    // A press that never became a drag ends silently. The flags are reset before the call, so
    // listeners see the drag as over.
    if (dragging) {
        dragging = false;
        scrollSettled.Call();
    }
}

}  // namespace engine::ui
