#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class InputPollingTest : public testing_support::EngineFixture {
protected:
    InputSource& Src() { return Input::Source(); }
    // Button 0 and key 27 as the frame shows them: "D" down, "H" held, "U" up, "-" nothing.
    static std::string Button0() {
        return Input::ButtonPressed(0)    ? "D"
               : Input::ButtonReleased(0) ? "U"
               : Input::ButtonHeld(0)     ? "H"
                                          : "-";
    }
};

// Records in Update what the frame's input says, so the test sees what behaviours see.
class Watcher : public Behaviour {
public:
    std::vector<std::string> seen;

protected:
    void Update() override {
        std::string s;
        s += Input::KeyPressed(KeyCode::Escape)    ? "D"
             : Input::KeyReleased(KeyCode::Escape) ? "U"
             : Input::KeyHeld(27)                  ? "H"
                                                   : "-";
        s += Input::ButtonPressed(1)    ? "D"
             : Input::ButtonReleased(1) ? "U"
             : Input::ButtonHeld(1)     ? "H"
                                        : "-";
        seen.push_back(s);
    }
};

TEST_F(InputPollingTest, BehavioursSeeAPressOnlyInTheFrameItHappened) {
    auto* w = SceneObject::Create("watcher")->AddComponent<Watcher>();
    Frames(1);
    Src().KeyDown(27);
    Src().MouseDown(1, {10, 10});
    Frames(3);
    Src().KeyUp(27);
    Src().MouseUp(1, {10, 10});
    Frames(2);
    const std::vector<std::string> expected = {"--", "DD", "HH", "HH", "UU", "--"};
    EXPECT_EQ(w->seen, expected);
}

TEST_F(InputPollingTest, APressAndReleaseBetweenTwoFramesAreSeenInFramesOfTheirOwn) {
    // A tap shorter than a frame, a key tapped twice, and a held key that repeats.
    Src().MouseDown(0, {5, 5});
    Src().MouseUp(0, {5, 5});
    Src().KeyDown(32);
    Src().KeyUp(32);
    Src().KeyDown(32);
    Src().KeyUp(32);
    std::vector<std::string> mouse, space;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        mouse.push_back(Button0());
        space.push_back(Input::KeyPressed(32) ? "D" : Input::KeyReleased(32) ? "U" : "-");
    }
    EXPECT_EQ(mouse, (std::vector<std::string>{"D", "U", "-", "-", "-"}));
    // The space bar waits behind the mouse release: events keep their order.
    EXPECT_EQ(space, (std::vector<std::string>{"-", "D", "U", "D", "U"}));

    Src().KeyDown(97);
    Frames(1);
    Src().KeyDown(97);  // the platform repeating a held key
    Frames(1);
    EXPECT_FALSE(Input::KeyPressed(97));
    EXPECT_TRUE(Input::KeyHeld(97));
    EXPECT_TRUE(Input::AnyKeyHeld());
}

TEST_F(InputPollingTest, MouseButtonsZeroToTwoAreNoKeys) {
    for (int b = 0; b < 3; ++b) Src().MouseDown(b, {1, 2});
    Frames(1);
    for (int b = 0; b < 3; ++b) {
        EXPECT_TRUE(Input::ButtonPressed(b)) << b;
        EXPECT_FALSE(Input::KeyPressed(b)) << b;  // buttons are no keys
    }
    EXPECT_TRUE(Input::AnyKeyPressed());
    EXPECT_FALSE(Input::ButtonPressed(7));
    Src().MouseDown(9, {0, 0});
    Frames(1);
    EXPECT_TRUE(log.Contains("no mouse button 9"));

    Src().MouseMove({31, 42});
    Frames(1);
    EXPECT_EQ(Input::MousePosition(), Vector3(31, 42, 0));
    EXPECT_EQ(Input::MouseDelta(), Vector2(30, 40));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 4.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputPollingTest, TouchesGoThroughTheirPhasesAndDriveTheMouse) {
    struct Expect {
        int count;
        TouchStep phase;
        Vector2 delta;
        std::string mouse;
    };
    Src().TouchBegin(7, {100, 200});
    Frames(1);
    std::vector<Expect> got;
    auto note = [&] {
        got.push_back({Input::TouchCount(),
                       Input::TouchCount() ? Input::GetTouch(0).phase : TouchStep::Cancel,
                       Input::TouchCount() ? Input::GetTouch(0).deltaPosition : Vector2(0, 0), Button0()});
    };
    note();
    Src().TouchMove(7, {110, 200});
    Src().TouchMove(7, {120, 205});
    Frames(1);
    note();
    Frames(1);
    note();
    Src().TouchEnd(7, {125, 205});
    Frames(1);
    note();
    Frames(1);
    note();

    const std::vector<Expect> expected = {
        {1, TouchStep::Down, {0, 0}, "D"},   {1, TouchStep::Move, {20, 5}, "H"},
        {1, TouchStep::Still, {0, 0}, "H"},  {1, TouchStep::Up, {5, 0}, "U"},
        {0, TouchStep::Cancel, {0, 0}, "-"},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].count, expected[i].count);
        EXPECT_EQ(got[i].phase, expected[i].phase);
        EXPECT_EQ(got[i].delta, expected[i].delta);
        EXPECT_EQ(got[i].mouse, expected[i].mouse);
    }
    EXPECT_EQ(Input::MousePosition(), Vector3(125, 205, 0));
}

TEST_F(InputPollingTest, ASecondFingerDoesNotMoveTheMouseAndBadEventsAreDropped) {
    Src().TouchBegin(1, {10, 10});
    Src().TouchBegin(2, {50, 50});
    Src().TouchBegin(2, {60, 60});  // already down
    Src().TouchMove(9, {0, 0});     // never touched
    Src().TouchMove(2, {70, 70});
    Src().Push({InputEvent::Kind::TouchMove, 1, {std::nanf(""), 0}});
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 10, 0));
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(70, 70));
    EXPECT_TRUE(log.Contains("finger 2 is already down"));
    EXPECT_TRUE(log.Contains("not a number"));
    Src().TouchCancel(1);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchStep::Cancel);
    EXPECT_TRUE(Input::ButtonReleased(0));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no touch 5"));
}

TEST_F(InputPollingTest, ListenersGetEachEventAndTheOverUiQueryDefaultsToFalse) {
    std::vector<InputEvent::Kind> kinds;
    const int id = Input::AddEventListener([&](const InputEvent& e) { kinds.push_back(e.kind); });
    Src().TouchBegin(1, {10, 10});
    Src().KeyDown(27);
    Src().KeyDown(27);  // a repeat: not an event of its own
    Frames(1);
    EXPECT_EQ(kinds,
              (std::vector<InputEvent::Kind>{InputEvent::Kind::TouchBegin, InputEvent::Kind::KeyDown}));
    Input::RemoveEventListener(id);

    EXPECT_FALSE(Input::IsPointerOverUi());
    Input::SetPointerOverUiQuery([](const Vector2& p) { return p.y < 100; });
    EXPECT_TRUE(Input::IsPointerOverUi());
    EXPECT_FALSE(Input::IsPointerOverUi({0, 500}));
}

}  // namespace
