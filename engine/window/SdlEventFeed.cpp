/*
 * Turns SDL events into calls on the input source and tells the caller whether an event was
 * handled, ignored, or means a resize or quit. The left mouse button plays the part of a finger,
 * while other buttons stay mouse buttons and real fingers get small ids of their own. The held
 * state of the left button and the finger table last from one Feed call to the next, so events
 * must be fed in the order they arrive.
 */
#include "engine/window/SdlEventFeed.h"

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

constexpr int MouseFinger = 0;

Vector2 FromTop(float x, float y, int height) {
    // SDL counts y downwards from the top; in a window 600 high, y 100 becomes 500.
    return {x, static_cast<float>(height) - y};
}

// The left button has no case because Feed handles it as a touch before asking here; -1 makes Feed
// ignore the event.
int ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

int SdlEventFeed::KeyOf(SDL_Keycode key) {
    if (key == SDLK_AC_BACK || key == SDLK_ESCAPE) return static_cast<int>(KeyCode::Escape);
    // SDL's codes for these keys are their ASCII values, such as 97 for a, and go through
    // unchanged.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return key;
    switch (key) {
        case SDLK_BACKSPACE:
        case SDLK_TAB:
        case SDLK_RETURN:
        case SDLK_SPACE:
        case SDLK_DELETE:
            return key;
        case SDLK_UP:
            return static_cast<int>(KeyCode::Up);
        case SDLK_DOWN:
            return static_cast<int>(KeyCode::Down);
        case SDLK_LEFT:
            return static_cast<int>(KeyCode::Left);
        case SDLK_RIGHT:
            return static_cast<int>(KeyCode::Right);
        case SDLK_LSHIFT:
            return static_cast<int>(KeyCode::LeftShift);
        case SDLK_RSHIFT:
            return static_cast<int>(KeyCode::RightShift);
        case SDLK_LCTRL:
            return static_cast<int>(KeyCode::LeftControl);
        case SDLK_RCTRL:
            return static_cast<int>(KeyCode::RightControl);
        case SDLK_LALT:
            return static_cast<int>(KeyCode::LeftAlt);
        case SDLK_RALT:
            return static_cast<int>(KeyCode::RightAlt);
        case SDLK_MENU:
            return static_cast<int>(KeyCode::Menu);
        default:
            break;
    }
    // Relies on F1 to F12 being consecutive in KeyCode as they are in SDL: F3 gives F1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int>(KeyCode::F1) + (key - SDLK_F1);
    return 0;
}

// A finger keeps its number from touch to lift. One that moves or lifts without a recorded start
// gets -1, and Feed drops the event, so the source sees no move or end without a beginning.
int SdlEventFeed::FingerId(SDL_FingerID finger, bool begin) {
    if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
    if (!begin) return -1;
    return fingers[finger] = nextFinger++;
}

SdlEventFeed::Outcome SdlEventFeed::Feed(const SDL_Event& e, int width, int height) {
    switch (e.type) {
        case SDL_QUIT:
            return Outcome::Quit;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ? Outcome::Resized : Outcome::Ignored;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also send mouse events for each finger; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID) return Outcome::Ignored;
            const Vector2 at =
                FromTop(static_cast<float>(e.button.x), static_cast<float>(e.button.y), height);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // A second press while held, or a release with no press, would unbalance
                // TouchBegin and TouchEnd.
                if (down == leftHeld) return Outcome::Ignored;
                leftHeld = down;
                down ? source.TouchBegin(MouseFinger, at) : source.TouchEnd(MouseFinger, at);
                return Outcome::Handled;
            }
            const int button = ButtonOf(e.button.button);
            if (button < 0) return Outcome::Ignored;
            down ? source.MouseDown(button, at) : source.MouseUp(button, at);
            return Outcome::Handled;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Outcome::Ignored;
            const Vector2 at =
                FromTop(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), height);
            // With the left button held, motion is a drag of the touch begun by the press;
            // otherwise it is plain pointer movement.
            leftHeld ? source.TouchMove(MouseFinger, at) : source.MouseMove(at);
            return Outcome::Handled;
        }
        case SDL_MOUSEWHEEL:
            source.Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return Outcome::Handled;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return Outcome::Ignored;
            // Finger positions come as 0..1 of the window.
            const Vector2 at = FromTop(e.tfinger.x * static_cast<float>(width),
                                       e.tfinger.y * static_cast<float>(height), height);
            if (e.type == SDL_FINGERDOWN) {
                source.TouchBegin(id, at);
            } else if (e.type == SDL_FINGERMOTION) {
                source.TouchMove(id, at);
            } else {
                source.TouchEnd(id, at);
                // Forgotten only after TouchEnd has used the id; if SDL reuses this finger id, the
                // next touch takes a new number.
                fingers.erase(e.tfinger.fingerId);
            }
            return Outcome::Handled;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a key held down reports a single KeyDown until its
            // release.
            if (e.key.repeat) return Outcome::Ignored;
            const int code = KeyOf(e.key.keysym.sym);
            if (code == 0) return Outcome::Ignored;
            e.type == SDL_KEYDOWN ? source.KeyDown(code) : source.KeyUp(code);
            return Outcome::Handled;
        }
        default:
            return Outcome::Ignored;
    }
}

}  // namespace engine
