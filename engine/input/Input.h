#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

// Polling of the running engine's input for the current frame. A press is "down" only in the
// frame it happened, "up" only in the frame it was released, and held from the one to the other.
// Positions are screen pixels from the bottom-left.
class Input {
public:
    // "Mouse X" and "Mouse Y" are the pointer's movement this frame in pixels times this.
    static constexpr float MouseAxisScale = 0.1f;

    static InputSource& Source();

    // Buttons 0 (primary; also the first touch while touches drive the mouse) to 6.
    static bool ButtonHeld(int button);
    static bool ButtonPressed(int button);
    static bool ButtonReleased(int button);
    // z is 0.
    static Vector3 MousePosition();
    static Vector2 MouseDelta();
    static Vector2 MouseScrollDelta();
    // "Mouse X", "Mouse Y", "Scroll"; other names log and read 0.
    static float GetAxis(const std::string& axisName);

    static int TouchCount();
    // An index outside 0..TouchCount()-1 logs and yields a default touch.
    static Touch GetTouch(int index);
    static std::vector<Touch> Touches();

    // Keys only: the mouse buttons are read by button index.
    static bool KeyHeld(int code);
    static bool KeyPressed(int code);
    static bool KeyReleased(int code);
    static bool KeyHeld(KeyCode code) { return KeyHeld(static_cast<int>(code)); }
    static bool KeyPressed(KeyCode code) { return KeyPressed(static_cast<int>(code)); }
    static bool KeyReleased(KeyCode code) { return KeyReleased(static_cast<int>(code)); }
    // Any key or mouse button held / pressed this frame.
    static bool AnyKeyHeld();
    static bool AnyKeyPressed();

    static bool TouchActsAsMouse();
    static void SetTouchActsAsMouse(bool value);

    // The UI layer sets the question "is this screen point over the interface"; none answers false.
    static void SetPointerOverUiQuery(std::function<bool(const Vector2&)> query);
    static bool IsPointerOverUi(const Vector2& point);
    // The pointer, or any finger that is down, over the interface.
    static bool IsPointerOverUi();

    // Each event, in the frame step of the frame that took it (for the UI stage, say).
    static int AddEventListener(std::function<void(const InputEvent&)> listener);
    static void RemoveEventListener(int id);
};

}  // namespace engine
