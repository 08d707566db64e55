/*
 * Turns raw touches into widget events, drags and clicks. A Down finds the widget under the point,
 * closes popups that do not contain it and stores a record under the touch id; Move and Up work
 * from that record, so a touch stays with its first target wherever it goes. Listeners run in
 * between and may change the widget tree, which is why targets are held as handles and read again
 * after calls. The state lives in UISystem, and without one the methods do nothing or return a
 * neutral value.
 */
#include "engine/ui/Stage.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiSettings.h"

namespace engine::ui {
namespace {

bool Contains(const Widget* outer, const Widget* inner) {
    // Starts at `inner` itself, so a widget contains itself; a null `inner` gives false.
    for (const Widget* o = inner; o; o = o->GetDisplayParent())
        if (o == outer) return true;
    return false;
}

void EndTouch(UISystem& system, int touchId, Vector2 pos, bool click) {
    auto it = system.touches.find(touchId);
    if (it == system.touches.end()) return;
    // The record leaves the map before any event fires, so a listener that ends or restarts this
    // touch id does not meet the old one.
    UISystem::TouchRecord rec = std::move(it->second);
    system.touches.erase(it);
    const InputEvent input{touchId, pos};
    // Releasing a drag is not a click, so the record is cancelled before StopDrag.
    if (Widget* dragged = system.dragged.Get(); dragged && system.dragTouchId == touchId) {
        rec.clickCancelled = true;
        dragged->StopDrag();
    }
    if (Widget* target = rec.target.Get()) BubbleEvent(target, &Widget::touchEnded, {}, input);
    // Read again because a touchEnded listener may have removed the target.
    Widget* target = rec.target.Get();
    if (!click || rec.clickCancelled || !target) return;
    Widget* endHit = Stage::HitTest(pos);
    // Over the bare root HitTest gives none; the root stands in, so such a release still has a
    // common ancestor with the target.
    if (!endHit) endHit = system.Root();
    // Climbs from the pressed widget to the first one that also contains the release point.
    // Pressing an icon and releasing on a label in the same button clicks the button, not the
    // icon.
    for (Widget* o = target; o; o = o->GetDisplayParent())
        if (Contains(o, endHit)) {
            BubbleEvent(o, &Widget::clicked, {}, input);
            return;
        }
}

void CallStage(EventListener& listener, Widget* under, const InputEvent& input) {
    UiEvent context;
    context.origin = under;
    context.pointer = input;
    listener.Invoke(context, false);
}

}  // namespace

void Stage::Touch(PointerStep phase, int touchId, float x, float y) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI touch fed without a running engine");
        return;
    }
    RootPanel* root = system->Root();
    if (!root) return;
    const Vector2 pos{x, y};
    // Checked before anything is stored, since a NaN would stay behind as the pointer position.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log::Warning("UI touch with a position that is not a number; ignored");
        return;
    }
    // Stored before the events, so a popup shown by a listener without a target opens at this
    // touch.
    system->pointer = pos;
    system->hasPointer = true;
    const InputEvent input{touchId, pos};
    switch (phase) {
        case PointerStep::Down: {
            // A begin for a touch still running: the earlier one ends without a click.
            EndTouch(*system, touchId, pos, false);
            Widget* target = HitTest(pos);
            if (!target) target = root;
            root->CloseOutsidePopups(target);
            // The record has to exist before touchBegan runs, or a listener's DropClick would find
            // nothing to cancel.
            system->touches[touchId] = {target, pos, pos, false};
            BubbleEvent(target, &Widget::touchBegan, {}, input);
            // Hit-tested anew, as popups have closed and listeners have run since the first test.
            CallStage(system->stageTouchBegin, HitTest(pos), input);
            break;
        }
        case PointerStep::Move: {
            auto it = system->touches.find(touchId);
            // A move without a begin has no target and is dropped here; hovering comes in through
            // SetPointerPosition.
            if (it == system->touches.end()) return;
            const Vector2 last = it->second.last;
            it->second.last = pos;
            Widget* target = it->second.target.Get();
            Widget* dragged = system->dragged.Get();
            // The straight distance from the begin point decides, in screen pixels. `dragged` is
            // read again after StartDrag, so a drag that did not start moves nothing.
            if (!dragged && target && target->IsDraggable() &&
                glm::length(pos - it->second.begin) >= UiSettings::dragThreshold) {
                it->second.clickCancelled = true;
                target->StartDrag(touchId);
                dragged = system->dragged.Get();
            }
            // A negative dragTouchId ties the drag to no touch, so any running one moves it. Both
            // points go through the parent's space because the widget's position is measured
            // there.
            if (dragged && (system->dragTouchId == touchId || system->dragTouchId < 0)) {
                const Widget* parent = dragged->GetDisplayParent();
                const Vector2 a = parent ? parent->GlobalToLocal(last) : last;
                const Vector2 b = parent ? parent->GlobalToLocal(pos) : pos;
                dragged->SetXY(dragged->GetXY() + (b - a));
                dragged->dragMoved.Call();
            }
            // StartDrag and the dragMoved listeners may have ended this touch, so the earlier
            // iterator is not reused. The count comes first because operator[] would insert an
            // empty record.
            if (Widget* t = system->touches.count(touchId) ? system->touches[touchId].target.Get() : nullptr)
                BubbleEvent(t, &Widget::touchMoved, {}, input);
            CallStage(system->stageTouchMove, HitTest(pos), input);
            break;
        }
        case PointerStep::Up:
        case PointerStep::Cancel:
            // Cancel ends the touch like Up, with touchEnded but without a click.
            EndTouch(*system, touchId, pos, phase == PointerStep::Up);
            break;
    }
}

void Stage::SetPointerPosition(float x, float y) {
    UISystem* system = UISystem::Get();
    if (!system || !std::isfinite(x) || !std::isfinite(y)) return;
    system->pointer = {x, y};
    system->hasPointer = true;
}

Vector2 Stage::GetPointerPosition() {
    UISystem* system = UISystem::Get();
    return system ? system->pointer : Vector2{0, 0};
}

bool Stage::IsPointerOverUi() {
    UISystem* system = UISystem::Get();
    return system && system->hasPointer && HitTest(system->pointer) != nullptr;
}

Widget* Stage::HitTest(Vector2 point) {
    UISystem* system = UISystem::Get();
    RootPanel* root = system ? system->Root() : nullptr;
    if (!root) return nullptr;
    Widget* hit = root->HitTest(root->ParentToLocal(point));
    // The root counts as no hit, which lets callers tell bare background from a real widget.
    return hit == root ? nullptr : hit;
}

int Stage::TouchCount() {
    UISystem* system = UISystem::Get();
    return system ? static_cast<int>(system->touches.size()) : 0;
}

void Stage::DropClick(int touchId) {
    UISystem* system = UISystem::Get();
    if (!system) return;
    auto it = system->touches.find(touchId);
    if (it != system->touches.end()) it->second.clickCancelled = true;
}

EventListener* Stage::OnTouchBegin() {
    UISystem* system = UISystem::Get();
    return system ? &system->stageTouchBegin : nullptr;
}

EventListener* Stage::OnTouchMove() {
    UISystem* system = UISystem::Get();
    return system ? &system->stageTouchMove : nullptr;
}

void Stage::SetScreenSize(float width, float height) {
    UISystem* system = UISystem::Get();
    if (!system) return;
    // Written as a negation so that NaN is refused too; `width <= 0` would let it through.
    if (!(width > 0) || !(height > 0)) {
        Log::Warning("UI screen size must be positive; kept as it was");
        return;
    }
    system->screenSize = {width, height};
    // The new size is stored first, because ApplyScreenSize reads it back through ScreenWidth and
    // ScreenHeight.
    if (RootPanel* root = system->Root()) root->ApplyScreenSize();
}

float Stage::ScreenWidth() {
    UISystem* system = UISystem::Get();
    return system ? system->screenSize.x : 0;
}

float Stage::ScreenHeight() {
    UISystem* system = UISystem::Get();
    return system ? system->screenSize.y : 0;
}

void Stage::SetSafeArea(Rect area) {
    if (UISystem* system = UISystem::Get()) system->safeArea = area;
}

Rect Stage::GetSafeArea() {
    UISystem* system = UISystem::Get();
    return system ? system->safeArea : Rect{};
}

}  // namespace engine::ui
