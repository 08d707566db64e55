#pragma once

#include <vector>

namespace engine {

// Key codes of the platform. Printable keys carry their lower-case ASCII code; the device's back
// key arrives as Escape (27). Mouse buttons are no keys: they are read by index.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Digit0 = 48,
    Digit9 = 57,
    A = 97,
    Z = 122,
    Delete = 127,
    Up = 256,
    Down = 257,
    Left = 258,
    Right = 259,
    F1 = 260,
    F12 = 271,
    LeftShift = 272,
    RightShift = 273,
    LeftControl = 274,
    RightControl = 275,
    LeftAlt = 276,
    RightAlt = 277,
    Menu = 278,
};

// Every code of the set, ascending (each letter and digit, F1 to F12 included).
const std::vector<int>& AllKeys();
bool IsKey(int code);

}  // namespace engine
