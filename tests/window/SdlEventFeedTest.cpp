// Window events become the engine's input as a phone's would: the left button is a finger, touches
// are fingers of their own, Escape and the back key are the game's back key, and every position
// counts from the bottom-left.
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/window/SdlEventFeed.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::InputEvent;
using engine::SdlEventFeed;
using Kind = engine::InputEvent::Kind;

// Handmade SDL events go through an SdlEventFeed, and the tests check what the engine hears of
// them. The helpers below fill in an event; Fed passes a list of them to the engine's input
// source, runs some frames and returns what a listener was told. The key table and the outcome
// that Feed returns for window events are checked directly, without frames. SDL counts y from the
// top and the engine from the bottom, so in this 960 high window a click at y = 200 arrives at
// 760.
constexpr int Width = 540, Height = 960;

// The event is zeroed first, so fields not named here hold no leftovers. An id of
// SDL_TOUCH_MOUSEID in which marks a mouse event that SDL made up from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives finger places as fractions of the window and not in pixels: (0.5, 0.25) is 270 across
// and 240 down, so 720 from the bottom.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A repeat other than 0 marks a key press that comes from holding the key down.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class SdlEventFeedTest : public testing_support::EngineFixture {
protected:
    // The events the engine takes from its source over the next frames.
    std::vector<InputEvent> Fed(const std::vector<SDL_Event>& events) {
        // A new feed for each list, so no held button or finger is remembered from the case
        // before.
        SdlEventFeed feed(engine::Input::Source());
        // Everything is fed before the listener exists, so the source has to hold the events until
        // the frames take them.
        for (const SDL_Event& e : events) feed.Feed(e, Width, Height);
        std::vector<InputEvent> seen;
        const int id = engine::Input::AddEventListener([&seen](const InputEvent& e) { seen.push_back(e); });
        // Several frames, because the events need not all be handed out in the first one.
        Frames(8);
        // The listener writes into the local list by reference, so it must be gone before this
        // function returns.
        engine::Input::RemoveEventListener(id);
        return seen;
    }
};

TEST_F(SdlEventFeedTest, EventsArriveAsTheGameKnowsThem) {
    struct Expect {
        Kind kind;
        int id;
        float x, y;
    };
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<Expect> expected;
    };
    // Escape and the back key both have to arrive with this one id.
    const int back = static_cast<int>(engine::KeyCode::Escape);
    // The mouse is finger 0 and the first touch becomes finger 1, whatever id SDL gave it, such as
    // 77 here. A button at y = 960, the lower edge, arrives at 0.
    const Case cases[] = {
        {"a left click is a tap of finger 0",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200)},
         {{Kind::TouchBegin, 0, 100, 760}, {Kind::TouchEnd, 0, 100, 760}}},
        {"a drag with the left button moves the finger; without it only the pointer moves",
         {Motion(10, 10), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), Motion(50, 10),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 10)},
         {{Kind::MouseMove, 0, 10, 950},
          {Kind::TouchBegin, 0, 10, 950},
          {Kind::TouchMove, 0, 50, 950},
          {Kind::TouchEnd, 0, 50, 950}}},
        {"the right button stays a mouse button",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 960),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 960)},
         {{Kind::MouseDown, 1, 0, 0}, {Kind::MouseUp, 1, 0, 0}}},
        {"mouse events a touch screen makes up are left to the finger events",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID),
          Motion(6, 6, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f),
          Finger(SDL_FINGERUP, 77, 0.5f, 0.25f)},
         {{Kind::TouchBegin, 1, 270, 720}, {Kind::TouchEnd, 1, 270, 720}}},
        {"a finger that never began is ignored",
         {Finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), Finger(SDL_FINGERUP, 5, 0.1f, 0.1f)},
         {}},
        {"Escape and the back key are the game's back key; repeats and unknown keys are not",
         {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), Key(SDL_KEYUP, SDLK_ESCAPE),
          Key(SDL_KEYDOWN, SDLK_AC_BACK), Key(SDL_KEYUP, SDLK_AC_BACK), Key(SDL_KEYDOWN, SDLK_PRINTSCREEN)},
         {{Kind::KeyDown, back, 0, 0},
          {Kind::KeyUp, back, 0, 0},
          {Kind::KeyDown, back, 0, 0},
          {Kind::KeyUp, back, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<InputEvent> seen = Fed(c.events);
        // Stops the case when the counts differ, so the loop below cannot read past the expected
        // list.
        ASSERT_EQ(seen.size(), c.expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].kind, c.expected[i].kind);
            EXPECT_EQ(seen[i].id, c.expected[i].id);
            EXPECT_FLOAT_EQ(seen[i].position.x, c.expected[i].x);
            EXPECT_FLOAT_EQ(seen[i].position.y, c.expected[i].y);
        }
    }
}

TEST_F(SdlEventFeedTest, KeysMapToTheGamesCodes) {
    EXPECT_EQ(SdlEventFeed::KeyOf(SDLK_a), static_cast<int>(engine::KeyCode::A));
    EXPECT_EQ(SdlEventFeed::KeyOf(SDLK_9), static_cast<int>(engine::KeyCode::Digit9));
    EXPECT_EQ(SdlEventFeed::KeyOf(SDLK_SPACE), static_cast<int>(engine::KeyCode::Space));
    EXPECT_EQ(SdlEventFeed::KeyOf(SDLK_LEFT), static_cast<int>(engine::KeyCode::Left));
    EXPECT_EQ(SdlEventFeed::KeyOf(SDLK_F12), static_cast<int>(engine::KeyCode::F12));
    // Zero stands for a key the engine does not know, which is why such a press gives no event in
    // the table above.
    EXPECT_EQ(SdlEventFeed::KeyOf(SDLK_PRINTSCREEN), 0);
}

TEST_F(SdlEventFeedTest, ClosingAndResizingAreToldToTheWindow) {
    SdlEventFeed feed(engine::Input::Source());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(feed.Feed(quit, Width, Height), SdlEventFeed::Outcome::Quit);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    // Window events share one type and are told apart by this inner code: a new size is reported,
    // while a mere move is ignored.
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_EQ(feed.Feed(resize, Width, Height), SdlEventFeed::Outcome::Resized);
    resize.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_EQ(feed.Feed(resize, Width, Height), SdlEventFeed::Outcome::Ignored);
}

}  // namespace
