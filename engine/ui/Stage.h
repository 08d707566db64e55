#pragma once

#include "engine/ui/UITypes.h"

namespace engine::ui {

class EventListener;
class Widget;

// The input side of the UI. The input module (and tests) feed touches and the pointer in stage
// coordinates: screen pixels, origin top-left, y down. A touch begin goes to the object under
// the point (capture listeners from the root down, then bubbling up); moves and the end go to
// the object the touch began on; a click fires on the deepest object that was under both the
// begin and the end.
class Stage {
public:
    static void Touch(PointerStep phase, int touchId, float x, float y);
    // The pointer moved without a touch (mouse hover).
    static void SetPointerPosition(float x, float y);
    static Vector2 GetPointerPosition();
    // True when the object under the pointer is a UI object other than the root.
    static bool IsPointerOverUi();
    // The object under a stage point, none when only the root is there.
    static Widget* HitTest(Vector2 point);
    static int TouchCount();
    // Drops the click of a running touch (a drag took it over).
    static void DropClick(int touchId);
    // Stage-wide events: every touch begin and every move of a running touch, after the objects'
    // own listeners. The context's origin is the object under the touch (none over the bare
    // root). None without a running UI.
    static EventListener* OnTouchBegin();
    static EventListener* OnTouchMove();

    static void SetScreenSize(float width, float height);
    static float ScreenWidth();
    static float ScreenHeight();
    // The safe area in screen pixels, as the platform reports it.
    static void SetSafeArea(Rect area);
    static Rect GetSafeArea();
};

}  // namespace engine::ui
