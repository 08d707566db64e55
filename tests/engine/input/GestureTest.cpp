/*
 * Plays scripted finger and mouse input through the input source and checks which gestures the
 * drag, pinch, tap, long press and swipe recognisers report. The fixture puts all five on one
 * object, so they judge the same touches side by side, and each appends its gestures to its own
 * list. A script feeds one event, then runs frames so the recognisers can react, and the test
 * reads the lists afterwards. Times follow from frame counts at 60 a second, distances are in
 * pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/DragRecognizer.h"
#include "engine/input/Input.h"
#include "engine/input/InputComponents.h"
#include "engine/input/LongPressRecognizer.h"
#include "engine/input/PinchRecognizer.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// One step of a finger script; each step is followed by `frames` frames (60 a second).
struct Step {
    enum Kind { Down, Move, Up } kind;
    int finger;
    Vector2 at;
    // How long the finger stays in this state before the next step: 5 frames are about 83 ms, 60
    // are one second.
    int frames = 1;
};

class GestureTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // One holder for all five, so a test can also show what a touch must not trigger, such as
        // a swipe during a slow drag.
        SceneObject* holder = SceneObject::Create("gestures");
        drag = holder->AddComponent<DragRecognizer>();
        pinch = holder->AddComponent<PinchRecognizer>();
        tap = holder->AddComponent<TapRecognizer>();
        longPress = holder->AddComponent<LongPressRecognizer>();
        swipe = holder->AddComponent<SwipeRecognizer>();
        drag->Subscribe([this](const DragGesture& g) { drags.push_back(g); });
        pinch->Subscribe([this](const PinchGesture& g) { pinches.push_back(g); });
        tap->Subscribe([this](const TapGesture& g) { taps.push_back(g); });
        longPress->Subscribe([this](const LongPressGesture& g) { longPresses.push_back(g); });
        swipe->Subscribe([this](const SwipeGesture& g) { swipes.push_back(g); });
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            // The event goes in before the frames run, so each step is seen by at least one frame
            // of its own with the default count; a Down and an Up do not fall together.
            auto& src = Input::Source();
            if (s.kind == Step::Down) src.TouchBegin(s.finger, s.at);
            if (s.kind == Step::Move) src.TouchMove(s.finger, s.at);
            if (s.kind == Step::Up) src.TouchEnd(s.finger, s.at);
            Frames(s.frames);
        }
    }
    int Count(GesturePhase phase) const {
        // Looks at drags alone; the pinches have phases too but are checked one by one.
        return static_cast<int>(
            std::count_if(drags.begin(), drags.end(), [&](const auto& g) { return g.phase == phase; }));
    }

    DragRecognizer* drag = nullptr;
    PinchRecognizer* pinch = nullptr;
    TapRecognizer* tap = nullptr;
    LongPressRecognizer* longPress = nullptr;
    SwipeRecognizer* swipe = nullptr;
    // The lists only grow during a test. A test that runs several scripts and counts from zero
    // must clear them in between, as the table test does.
    std::vector<DragGesture> drags;
    std::vector<PinchGesture> pinches;
    std::vector<TapGesture> taps;
    std::vector<LongPressGesture> longPresses;
    std::vector<SwipeGesture> swipes;
};

std::vector<Step> SlowDrag() {
    std::vector<Step> s{{Step::Down, 1, {100, 100}}};
    // Sixty moves of 2 px, one a frame, cover 120 px in a second, from x = 100 to 220: far enough
    // for a drag, too slow for a swipe.
    for (int i = 1; i <= 60; ++i) s.push_back({Step::Move, 1, {100.0f + 2 * i, 100}});
    s.push_back({Step::Up, 1, {220, 100}});
    return s;
}

TEST_F(GestureTest, EachSingleFingerSequenceReachesTheRightRecognisers) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // How many of each gesture the script must yield; dragStarts is also the number of drags
        // that must end.
        int taps, longPresses, swipes, dragStarts;
    };
    // The cases sit on both sides of the limits. A touch of 5 frames is a tap, one of 20 (a third
    // of a second) is neither tap nor long press, and one of 60 is a long press. A nudge of 7 px
    // still counts as a tap and starts no drag. The flick covers 130 px in three frames, so it is
    // a swipe and a drag at once. The diagonal stroke of (80, 80) lies 45 degrees from the nearest
    // axis, beyond the 30 allowed below.
    const std::vector<Case> cases = {
        {"quick tap", {{Step::Down, 1, {100, 100}, 5}, {Step::Up, 1, {102, 101}, 2}}, 1, 0, 0, 0},
        {"held still for a second",
         {{Step::Down, 1, {100, 100}, 60}, {Step::Up, 1, {100, 100}, 2}},
         0,
         1,
         0,
         0},
        {"a tap that lasts too long",
         {{Step::Down, 1, {100, 100}, 20}, {Step::Up, 1, {100, 100}, 2}},
         0,
         0,
         0,
         0},
        {"a flick to the right",
         {{Step::Down, 1, {100, 100}},
          {Step::Move, 1, {160, 100}},
          {Step::Move, 1, {220, 104}},
          {Step::Up, 1, {230, 104}, 2}},
         0,
         0,
         1,
         1},
        {"a short nudge",
         {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {107, 100}}, {Step::Up, 1, {107, 100}, 2}},
         1,
         0,
         0,
         0},
        {"a slow drag", SlowDrag(), 0, 0, 0, 1},
        {"a press held and then dragged",
         {{Step::Down, 1, {100, 100}, 60}, {Step::Move, 1, {200, 100}}, {Step::Up, 1, {200, 100}, 2}},
         0,
         1,
         0,
         1},
        {"a stroke too far from every axis",
         {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {180, 180}}, {Step::Up, 1, {180, 180}, 2}},
         0,
         0,
         0,
         1},
    };
    swipe->maxAngleDeviation = 30;  // so that a diagonal stroke is no swipe
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recognisers live on through all cases, so only the lists start afresh; a state left
        // over from one script would show up in the next.
        drags.clear();
        taps.clear();
        longPresses.clear();
        swipes.clear();
        Run(c.steps);
        EXPECT_EQ(static_cast<int>(taps.size()), c.taps);
        EXPECT_EQ(static_cast<int>(longPresses.size()), c.longPresses);
        EXPECT_EQ(static_cast<int>(swipes.size()), c.swipes);
        EXPECT_EQ(Count(GesturePhase::Started), c.dragStarts);
        // A drag that starts must also end once the finger lifts, hence the same number.
        EXPECT_EQ(Count(GesturePhase::Ended), c.dragStarts);
    }
}

TEST_F(GestureTest, ADragReportsItsMovesAfterItsThreshold) {
    // The first move, to 4 px, is below the threshold and reports nothing; the second reaches 8 px
    // and starts the drag. Six steps thus give three gestures.
    Run({{Step::Down, 1, {100, 100}},
         {Step::Move, 1, {104, 100}},
         {Step::Move, 1, {108, 100}},
         {Step::Move, 1, {108, 100}},
         {Step::Move, 1, {118, 103}},
         {Step::Up, 1, {120, 103}}});
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_EQ(drags[0].phase, GesturePhase::Started);
    // The whole way from the touch-down, including the 4 px that went unreported, not just the
    // last move of 4.
    EXPECT_EQ(drags[0].deltaMove, Vector2(8, 0));
    EXPECT_EQ(drags[0].startPosition, Vector2(100, 100));
    EXPECT_EQ(drags[1].phase, GesturePhase::Updated);  // the frame without movement reports nothing
    EXPECT_EQ(drags[1].deltaMove, Vector2(10, 3));
    EXPECT_EQ(drags[1].position, Vector2(118, 103));
    // 10 px in one frame of 1/60 s make 600 px a second.
    EXPECT_NEAR(drags[1].velocity.x, 600.0f, 1.0f);
    EXPECT_EQ(drags[2].phase, GesturePhase::Ended);
    EXPECT_EQ(drags[2].position, Vector2(120, 103));
    // Measured from the touch-down at (100, 100), not from where the drag started.
    EXPECT_EQ(drags[2].totalMove, Vector2(20, 3));
}

TEST_F(GestureTest, TwoFingersPinchAndEndTheDragOfTheFirst) {
    // The gap runs 80 (200 - 120) when the second finger lands, then 83, 90 and, once the first
    // finger moves back to 110, 100.
    Run({{Step::Down, 1, {100, 100}},
         {Step::Move, 1, {120, 100}},
         {Step::Down, 2, {200, 100}},
         {Step::Move, 2, {203, 100}},
         {Step::Move, 2, {210, 100}},
         {Step::Move, 1, {110, 100}},
         {Step::Up, 2, {210, 100}},
         {Step::Up, 1, {110, 100}}});
    EXPECT_EQ(Count(GesturePhase::Started), 1);
    EXPECT_EQ(Count(GesturePhase::Ended), 1);  // the second finger ended the first drag
    ASSERT_EQ(pinches.size(), 3u);
    EXPECT_EQ(pinches[0].phase, GesturePhase::Started);  // 3 px is below the threshold; 10 is not
    // The gap at the moment the second finger landed, not the one at which the pinch was
    // recognised.
    EXPECT_FLOAT_EQ(pinches[0].startGap, 80);
    EXPECT_FLOAT_EQ(pinches[0].gap, 90);
    // Counts from the starting gap, 90 - 80, so the 3 px that were too few to start the pinch are
    // not lost.
    EXPECT_FLOAT_EQ(pinches[0].delta, 10);
    EXPECT_EQ(pinches[1].phase, GesturePhase::Updated);
    EXPECT_FLOAT_EQ(pinches[1].delta, 10);
    // The midpoint between the fingers: x is (110 + 210) / 2.
    EXPECT_EQ(pinches[1].position, Vector2(160, 100));
    EXPECT_EQ(pinches[2].phase, GesturePhase::Ended);
    // Lifting the fingers after a pinch must not leave a tap or swipe behind.
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(swipes.empty());
}

TEST_F(GestureTest, DoubleTapsSwipeDirectionsAndTheMouseAsAFinger) {
    tap->requiredTaps = 2;
    // Two short touches, 5 frames and 2 px apart, make one gesture that carries the count 2,
    // rather than two gestures.
    Run({{Step::Down, 1, {50, 50}, 3},
         {Step::Up, 1, {50, 50}, 5},
         {Step::Down, 1, {52, 50}, 3},
         {Step::Up, 1, {52, 50}}});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].taps, 2);

    // Up is positive y. A stroke slightly off its axis, such as (-100, 10), still takes the
    // direction of that axis, and no movement has no direction.
    const std::vector<std::pair<Vector2, SwipeDirection>> moves = {{{100, 0}, SwipeDirection::Right},
                                                                   {{-100, 10}, SwipeDirection::Left},
                                                                   {{5, 100}, SwipeDirection::Up},
                                                                   {{0, -100}, SwipeDirection::Down},
                                                                   {{0, 0}, SwipeDirection::None}};
    for (const auto& [move, dir] : moves) EXPECT_EQ(swipe->DirectionOf(move), dir);
    swipe->allowDiagonals = true;
    // Exactly between left and up, so it has a direction of its own once diagonals are allowed.
    EXPECT_EQ(swipe->DirectionOf({-70, 70}), SwipeDirection::UpperLeft);

    // Without touches, a mouse press is one finger.
    Input::Source().MouseDown(0, {10, 10});
    Frames(1);
    Input::Source().MouseMove({90, 10});
    Frames(1);
    Input::Source().MouseUp(0, {90, 10});
    Frames(1);
    // The double tap above did not move far enough to add a swipe, so this one is the mouse stroke
    // from x = 10 to 90.
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].direction, SwipeDirection::Right);
    EXPECT_FLOAT_EQ(swipes[0].move.x, 80);
}

TEST_F(GestureTest, RecognisersKeepWorkingAcrossSceneLoadsAndNoteTouchesOverTheInterface) {
    Engine& e = *engine;
    // The recognisers have taken their object into the persistent scene, which is why unloading
    // the active scene in the next line leaves them alive.
    EXPECT_EQ(drag->GetSceneObject()->GetScene(), e.PersistentScene());
    e.UnloadSceneNow(e.GetActiveScene());
    // Stands in for the interface: the strip left of x = 50 counts as covered, so the touch at 10
    // is over it and the one at 300 is not.
    Input::SetPointerOverUiQuery([](const Vector2& p) { return p.x < 50; });
    Run({{Step::Down, 1, {10, 10}, 2},
         {Step::Up, 1, {10, 10}},
         {Step::Down, 1, {300, 10}, 2},
         {Step::Up, 1, {300, 10}}});
    // A touch over the interface is still reported, only marked; ignoring it is up to the
    // listener.
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_TRUE(taps[0].startedOverUi);
    EXPECT_FALSE(taps[1].startedOverUi);

    // A recogniser told to stay in its scene goes with it.
    SceneObject* local = SceneObject::Create("local");
    // Inactive while the recogniser is added, so that the setting is in place before activation,
    // when it would otherwise take the object into the persistent scene.
    local->SetActive(false);
    local->AddComponent<TapRecognizer>()->SetKeepAcrossScenes(false);
    local->SetActive(true);
    EXPECT_NE(local->GetScene(), e.PersistentScene());
}

TEST_F(GestureTest, ATemplateCopiedOnceCarriesItsRecognisersThroughSceneLoads) {
    // The component types have to be registered before the copy is made, as the template's
    // components are created through the registry.
    RegisterInputComponents();
    Application::SetAssetPath(INPUT_TEST_DATA_DIR);
    SceneObject* copy = Templates::Copy("Gestures");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetScene(), engine->PersistentScene());
    auto* fromTemplate = copy->GetComponent<DragRecognizer>();
    // Not the default, since the drags in the tests above start at 8 px; the value must have come
    // from the template.
    EXPECT_FLOAT_EQ(fromTemplate->minDistance, 12);
    EXPECT_FLOAT_EQ(copy->GetComponent<TapRecognizer>()->moveTolerance, 15);
    EXPECT_FLOAT_EQ(copy->GetComponent<LongPressRecognizer>()->duration, 0.6f);
    EXPECT_TRUE(copy->GetComponent<SwipeRecognizer>()->allowDiagonals);

    int moves = 0;
    fromTemplate->Subscribe([&](const DragGesture&) { ++moves; });
    // Subscribed before the unload and fed after it, so the count shows that both the recogniser
    // and its subscription survive.
    engine->UnloadSceneNow(engine->GetActiveScene());
    // The single move of 20 px passes the threshold of 12 at once, and the finger lifts where it
    // stopped, so there is no update in between.
    Run({{Step::Down, 1, {0, 0}}, {Step::Move, 1, {0, 20}}, {Step::Up, 1, {0, 20}}});
    EXPECT_EQ(moves, 2);  // started and ended
}

TEST_F(GestureTest, ADisabledRecogniserHearsNothingAndRegistrationNamesTheTypes) {
    tap->SetEnabled(false);
    // The same script runs twice, first disabled and then enabled; exactly one tap at the end
    // shows that the first touch was not kept and delivered late.
    Run({{Step::Down, 1, {50, 50}, 3}, {Step::Up, 1, {50, 50}}});
    EXPECT_TRUE(taps.empty());
    tap->SetEnabled(true);
    Run({{Step::Down, 1, {50, 50}, 3}, {Step::Up, 1, {50, 50}}});
    EXPECT_EQ(taps.size(), 1u);

    RegisterInputComponents();
    for (const char* type :
         {"DragRecognizer", "PinchRecognizer", "TapRecognizer", "LongPressRecognizer", "SwipeRecognizer"})
        EXPECT_TRUE(ComponentRegistry::IsRegistered(type)) << type;
}

}  // namespace
