/*
 * Checks what ends when a widget is disposed: handles to it, its children, and the tweens, timers
 * and transitions that belong to it. Most tests show a window or widget, start or link something,
 * dispose it directly or through the engine, then run frames and look for calls or references that
 * outlive it. Removal from the root is immediate, while the engine's own Destroy waits for the end
 * of the frame.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Timers.h"
#include "engine/ui/Transition.h"
#include "engine/ui/WidgetTweens.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

class DisposeTest : public UIFixture {};

TEST_F(DisposeTest, HandlesReadNoneAndOwnedWorkStopsWithoutALastCall) {
    auto* win = Show("Window");
    ASSERT_NE(win, nullptr);
    engine::Handle<Panel> handle = win;
    engine::Handle<Widget> child = win->GetChild("okBtn");
    int tweenCalls = 0, completions = 0, timerCalls = 0, transitionDone = 0;
    WidgetTweens::To(0.0f, 1.0f, 1.0f)
        .SetTarget(win)
        .OnUpdate([&](WidgetTween&) { ++tweenCalls; })
        .OnComplete([&] { ++completions; });
    win->GetChild("okBtn")->AnimateMove({300, 300}, 1);
    // Belongs to a child button, so disposing the window has to stop it through that child.
    Timers::Add(
        0.1f, 0, [&] { ++timerCalls; }, win->GetChild("okBtn"));
    win->GetTransition("openAni")->Play([&] { ++transitionDone; });
    Frames(2);
    // Taken just before the disposal; the check below proves that the tween was really running, so
    // a count that stays the same means something.
    const int callsBefore = tweenCalls;
    ASSERT_GT(callsBefore, 0);

    win->Dispose();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);
    EXPECT_EQ(Root()->NumChildren(), 0);
    EXPECT_FALSE(WidgetTweens::IsTweening(win));
    // Longer than the one-second tween and many timer intervals, so work that was not stopped
    // would show up here.
    Seconds(2);
    EXPECT_EQ(tweenCalls, callsBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(transitionDone, 0);
}

TEST_F(DisposeTest, DisposingFromItsOwnClickHandlerIsSafe) {
    auto* win = Show("Window");
    auto* ok = win->GetChild<Button>("okBtn");
    int later = 0;
    // Disposes the window while its button is still handing out the click, so the remaining
    // handlers must be skipped.
    ok->clicked.Add([win] { win->Dispose(); });
    ok->clicked.Add([&] { ++later; });  // on a disposed object: not called
    const engine::Vector2 p = ok->LocalToGlobal({50, 20});
    Tap(p.x, p.y);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Root()->NumChildren(), 0);
    Frames(1);  // the memory goes at the end of the frame
}

TEST_F(DisposeTest, EngineDestroyDisposesAtTheEndOfTheFrame) {
    auto* win = Show("Window");
    engine::Handle<Widget> h = win;
    engine::Object::Destroy(win);
    // Destroy only schedules the removal, so the handle still reads the window until the frame
    // ends.
    EXPECT_TRUE(h);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(Root()->NumChildren(), 0);
}

TEST_F(DisposeTest, RelationsToADisposedTargetAreDropped) {
    auto* a = Show("Badge");
    auto* b = Show("Badge");
    b->AddRelation(a, Pin::RightToLeft);
    a->SetX(100);
    // Shows that the relation works before its target goes; otherwise the check after the disposal
    // would prove little.
    EXPECT_FLOAT_EQ(b->GetX(), 100);
    a->Dispose();
    Frames(1);
    b->SetX(5);
    EXPECT_FLOAT_EQ(b->GetX(), 5);
}

TEST_F(DisposeTest, OwnedModelGoesWithTheLoader) {
    auto* win = Show("Window");
    auto* holder = win->GetChild<ModelLoader>("model");
    engine::SceneObject* model = engine::SceneObject::Create("EnergyFly");
    engine::Handle<engine::SceneObject> modelHandle = model;
    holder->SetModel(model, true, 0.2f);
    EXPECT_EQ(holder->GetModel(), model);
    win->Dispose();
    Frames(1);
    // Nothing in the test destroys the model itself, so an empty handle means that it went with
    // the loader.
    EXPECT_FALSE(modelHandle);
}

TEST_F(DisposeTest, ProgressBarTweenShowsTheValueOverTime) {
    auto* bar = Show("Window")->GetChild<ProgressBar>("bar");
    Widget* fill = bar->GetChild("bar");
    EXPECT_FLOAT_EQ(fill->GetWidth(), 100);  // 50 of 100
    bar->AnimateValue(100, 0.3f);
    EXPECT_DOUBLE_EQ(bar->GetValue(), 100);  // the value at once, the display follows
    EXPECT_FLOAT_EQ(fill->GetWidth(), 100);
    // Runs past the 0.3 s animation, so the fill has reached its full width of 200 for 100 of 100.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(fill->GetWidth(), 200);
    EXPECT_EQ(bar->GetChild("title")->GetText(), "100%");
    bar->SetMax(0);
    EXPECT_FLOAT_EQ(fill->GetWidth(), 0);  // an empty range shows nothing, not a division by zero
}
