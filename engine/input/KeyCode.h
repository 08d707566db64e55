#pragma once

#include <vector>

namespace engine {

// Key codes of the platform. Printable keys carry their lower-case ASCII code; the device's back
// key arrives as Escape (27). Mouse buttons and controller buttons have codes too.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha9 = 57,
    A = 97,
    Z = 122,
    Delete = 127,
    UpArrow = 256,
    DownArrow = 257,
    LeftArrow = 258,
    RightArrow = 259,
    F1 = 260,
    F12 = 271,
    LeftShift = 272,
    RightShift = 273,
    LeftControl = 274,
    RightControl = 275,
    LeftAlt = 276,
    RightAlt = 277,
    Menu = 278,
    Mouse0 = 300,
    Mouse6 = 306,
    JoystickButton0 = 320,
    JoystickButton19 = 339,
};

// Every code of the set, ascending (each letter and digit, F1 to F12, mouse and controller
// buttons included).
const std::vector<int>& AllKeyCodes();
bool IsKeyCode(int code);

}  // namespace engine
