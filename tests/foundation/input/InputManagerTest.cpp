/*
 * Drives the input manager in two ways: by handing it gesture structs directly, and by feeding the
 * engine's input source and letting frames run. A Listener registered for the scene events records
 * what gets through, in order. A flag replaces the manager's check for touches over the interface,
 * so tests choose when the interface blocks a gesture. Button, key and zoom reports come from
 * HandleInput after Init, while recognised gestures arrive through the recognisers that Init
 * subscribes to.
 */
#include "foundation/input/InputManager.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetTable.h"
#include "engine/core/SceneObject.h"
#include "engine/input/DragRecognizer.h"
#include "engine/input/Input.h"
#include "engine/input/InputComponents.h"
#include "engine/input/TapRecognizer.h"
#include "foundation/assets/ResHelper.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GesturePhase;

// Counts what reaches it.
struct Listener {
    // Callbacks are stored as short tags in arrival order, so comparing this one vector checks
    // both their number and their sequence.
    std::vector<std::string> calls;
    std::vector<std::pair<int, engine::Vector2>> downs;
    std::vector<int> keysDown, keysHeld;
    std::vector<float> zooms;
    void DragStart() { calls.push_back("start"); }
    void DragEnd() { calls.push_back("end"); }
    void Drag(const engine::DragGesture&) { calls.push_back("drag"); }
    void Tap(const engine::TapGesture&) { calls.push_back("tap"); }
    void LongPress(const engine::LongPressGesture&) { calls.push_back("long"); }
    void Swipe(const engine::SwipeGesture&) { calls.push_back("swipe"); }
    void Pinch(const engine::PinchGesture&) { calls.push_back("pinch"); }
    void Down(int id, engine::Vector2 p) { downs.emplace_back(id, p); }
    void Held(int id, engine::Vector2, float, float, float) { calls.push_back("held " + std::to_string(id)); }
    void Up(int id, engine::Vector2) { calls.push_back("up " + std::to_string(id)); }
    // Only the back key: mouse buttons have key codes too.
    void KeyDown(int k) {
        if (k == 27) keysDown.push_back(k);
    }
    void Key(int k) {
        if (k == 27) keysHeld.push_back(k);
    }
    void Zoom(float v, float) { zooms.push_back(v); }
};

class InputManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Input::Source();  // the input system runs from the first frame on
        im = std::make_unique<InputManager>();
        // The lambda reads overUi at each query, so a test can flip the flag between two gesture
        // events.
        im->touchUIQuery = [this] { return overUi; };
        im->RegisterSceneDragStartHandle({&l, &Listener::DragStart});
        im->RegisterSceneDragEndHandle({&l, &Listener::DragEnd});
        im->RegisterSceneDragHandle({&l, &Listener::Drag});
    }
    void TearDown() override {
        // The manager goes first, while the engine still runs and while l, which its handlers
        // point to, still exists.
        im.reset();
        EngineFixture::TearDown();
    }
    static engine::DragGesture Drag(GesturePhase phase) {
        engine::DragGesture g;
        g.phase = phase;
        return g;
    }
    // One frame with the engine's input, then the manager's polling.
    void Poll() {
        // The frame has to come first, so that HandleInput sees the button, key and touch state of
        // that frame.
        Frames(1);
        im->HandleInput(0.02f);
    }
    std::unique_ptr<InputManager> im;
    Listener l;
    bool overUi = false;
};

TEST_F(InputManagerTest, DragFromTheInterfaceReachesTheSceneOnceItLeavesIt) {
    overUi = true;
    im->OnDrag(Drag(GesturePhase::Started));
    im->OnDrag(Drag(GesturePhase::Updated));
    EXPECT_EQ(l.calls, (std::vector<std::string>{"start"}));
    overUi = false;
    // The first update off the interface yields two calls, a second "start" and then "drag". The
    // update before it, made over the interface, yielded none.
    im->OnDrag(Drag(GesturePhase::Updated));
    overUi = true;  // passing back over the interface keeps the drag
    im->OnDrag(Drag(GesturePhase::Updated));
    im->OnDrag(Drag(GesturePhase::Ended));
    EXPECT_EQ(l.calls, (std::vector<std::string>{"start", "start", "drag", "drag", "end"}));
    EXPECT_FALSE(im->IsDrap());
}

TEST_F(InputManagerTest, PinchSuppressesDragsUntilShortlyAfterItEnds) {
    im->RegisterScenePinchHandle({&l, &Listener::Pinch});
    // Off the interface a starting drag reports "start" and "drag" at once, which accounts for the
    // first two entries expected below.
    im->OnDrag(Drag(GesturePhase::Started));
    engine::PinchGesture pinch;
    pinch.phase = GesturePhase::Started;
    im->OnPinch(pinch);
    im->OnDrag(Drag(GesturePhase::Updated));
    pinch.phase = GesturePhase::Ended;
    im->OnPinch(pinch);
    // The drag is still held back 0.1 s after the pinch ends and gets through at about 0.2 s, so
    // the pause must end between these two points.
    Seconds(0.1f);
    im->OnDrag(Drag(GesturePhase::Updated));
    EXPECT_EQ(l.calls, (std::vector<std::string>{"start", "drag", "pinch"}));
    Seconds(0.1f);
    im->OnDrag(Drag(GesturePhase::Updated));
    // The last entry was "pinch" before this update, so "drag" at the back proves that a new call
    // came through.
    EXPECT_EQ(l.calls.back(), "drag");
}

TEST_F(InputManagerTest, TapLongPressAndSwipeSkipTheInterface) {
    im->RegisterSceneTapHandle({&l, &Listener::Tap});
    im->RegisterSceneLongPressHandle({&l, &Listener::LongPress});
    im->RegisterSceneSwipeHandle({&l, &Listener::Swipe});
    // The pass over the interface runs first and must leave nothing; the three expected entries
    // come from the second pass.
    for (bool ui : {true, false}) {
        overUi = ui;
        im->OnTap({});
        im->OnLongPress({});
        im->OnSwipe({});
    }
    EXPECT_EQ(l.calls, (std::vector<std::string>{"tap", "long", "swipe"}));
}

TEST_F(InputManagerTest, DragHandlersAreKeptOnceButtonHandlersTwice) {
    // SetUp has already registered this handler. The repeat is not stored, so a single unregister
    // removes it and the starting drag reports only "start".
    im->RegisterSceneDragHandle({&l, &Listener::Drag});
    im->UnRegisterSceneDragHandle({&l, &Listener::Drag});
    im->OnDrag(Drag(GesturePhase::Started));
    EXPECT_EQ(l.calls, (std::vector<std::string>{"start"}));

    im->SendMouseDown({1, 1});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "onMouseDown is null"));
    im->RegisterMouseDownHandle({&l, &Listener::Down});
    im->RegisterMouseDownHandle({&l, &Listener::Down});
    im->SendMouseDown({3, 4});
    EXPECT_EQ(l.downs.size(), 2u);
    // Removes one of the two copies. The first send added two entries and the next adds one, which
    // makes three.
    im->UnRegisterMouseDownHandle({&l, &Listener::Down});
    im->SendMouseDown({3, 4});
    EXPECT_EQ(l.downs.size(), 3u);
}

TEST_F(InputManagerTest, PollingReportsButtonsAndKeysByFrame) {
    im->RegisterMouseDownHandle({&l, &Listener::Down});
    im->RegisterMouseHandle({&l, &Listener::Held});
    im->RegisterMouseUpHandle({&l, &Listener::Up});
    im->RegisterKeyDownHandle({&l, &Listener::KeyDown});
    im->RegisterKeyHandle({&l, &Listener::Key});
    auto& src = engine::Input::Source();
    // The press falls in a frame polled before Init, so later polls can see the button as held but
    // never as newly pressed.
    src.MouseDown(2, {10, 20});
    src.KeyDown(27);
    Poll();
    EXPECT_TRUE(l.downs.empty()) << "nothing before Init";
    im->Init();
    src.MouseDown(3, {10, 20});  // buttons above 2 are not reported
    Poll();
    Poll();
    src.MouseUp(2, {10, 20});
    src.KeyUp(27);
    Poll();
    EXPECT_TRUE(l.downs.empty()) << "the press came before Init";
    // One "held 2" for each of the two polls with the button down; the release frame reports "up
    // 2" and no further hold.
    EXPECT_EQ(l.calls, (std::vector<std::string>{"held 2", "held 2", "up 2"}));
    EXPECT_TRUE(l.keysDown.empty());
    EXPECT_EQ(l.keysHeld, (std::vector<int>{27, 27}));

    // Assigning a fresh value keeps l at the same address, so the handlers registered above still
    // reach it.
    l = {};
    src.MouseDown(2, {5, 6});
    src.KeyDown(27);
    // The press is reported in the first of these polls only, while the key counts as held in
    // both, including the frame it went down.
    Poll();
    Poll();
    ASSERT_EQ(l.downs.size(), 1u);
    EXPECT_EQ(l.downs[0].first, 2);
    EXPECT_EQ(l.keysDown, (std::vector<int>{27}));
    EXPECT_EQ(l.keysHeld, (std::vector<int>{27, 27}));
}

TEST_F(InputManagerTest, ZoomStepsFromTheFingerDistanceAndRunsEveryFrame) {
    im->RegisterZoomHandle({&l, &Listener::Zoom});
    im->Init();
    Poll();
    auto& src = engine::Input::Source();
    src.TouchBegin(0, {100, 100});
    src.TouchBegin(1, {110, 100});
    Poll();
    src.TouchMove(1, {120, 100});  // 20 px apart, measured from 0
    Poll();
    Poll();                        // held still: the step stays
    src.TouchMove(1, {125, 100});  // 25 px: +0.05
    Poll();
    // Five polls ran after Init and each gave a value, even the first one with no touch. The step
    // is the change in finger distance times 0.01: 20 px from a starting distance of 0 gives 0.2,
    // and going from 20 to 25 px gives 0.05.
    ASSERT_EQ(l.zooms.size(), 5u);
    EXPECT_FLOAT_EQ(l.zooms[0], 0);
    EXPECT_FLOAT_EQ(l.zooms[2], 0.2f);
    EXPECT_FLOAT_EQ(l.zooms[3], 0.2f);
    EXPECT_NEAR(l.zooms[4], 0.05f, 1e-5);
}

TEST_F(InputManagerTest, InitSubscribesToTheLiveRecognisers) {
    engine::SceneObject* go = engine::SceneObject::Create("gestures");
    go->AddComponent<engine::TapRecognizer>();
    im->RegisterSceneTapHandle({&l, &Listener::Tap});
    // The recogniser already exists when Init runs. HandleInput is not called in this test, so the
    // tap can only arrive through that subscription while frames run.
    im->Init();
    auto& src = engine::Input::Source();
    src.TouchBegin(0, {50, 50});
    Frames(1);
    src.TouchEnd(0, {50, 50});
    Frames(3);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"tap"}));
}

}  // namespace

namespace {

// Init copies the game's gesture template from the asset table and keeps it across scene loads.
TEST_F(InputManagerTest, InitBringsTheGameGesturesAndKeepsThem) {
    engine::RegisterInputComponents();
    auto table = engine::AssetTable::Load("AllAssets.json");
    ASSERT_TRUE(table);
    // The table has to be in place before Init, which takes the gesture template from it.
    ResHelper::SetAllAssets(table);
    im->Init();
    engine::SceneObject* gestures = engine::SceneObject::Find("Gestures");
    ASSERT_NE(gestures, nullptr);
    EXPECT_NE(gestures->GetComponent<engine::DragRecognizer>(), nullptr);
    EXPECT_NE(gestures->GetComponent<engine::TapRecognizer>(), nullptr);
    EXPECT_EQ(gestures->GetScene(), engine->PersistentScene());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Gestures"));
}

}  // namespace
