#pragma once

#include <cstdint>
#include <map>

#include <SDL.h>

namespace engine {

class InputSource;

// Turns the window's SDL events into the engine's input: the left mouse button acts as finger 0
// (so a click is a tap and a drag a swipe, as on the phone), touches are fingers from 1, other
// buttons stay mouse buttons, Escape and the back key are the game's back key. Positions become
// screen pixels from the bottom-left.
class SdlEventFeed {
public:
    enum class Outcome { Handled, Ignored, Resized, Quit };

    explicit SdlEventFeed(InputSource& source) : source(source) {}

    // `width` and `height` are the window's size in the event's coordinates.
    Outcome Feed(const SDL_Event& event, int width, int height);
    // The key code the game knows for an SDL key; 0 for keys it has none for.
    static int KeyOf(SDL_Keycode key);

private:
    int FingerId(SDL_FingerID finger, bool begin);

    InputSource& source;
    bool leftHeld = false;
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;
};

}  // namespace engine
