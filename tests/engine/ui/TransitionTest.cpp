/*
 * Plays transitions, tweens and timers and checks property values and callback counts at chosen
 * moments. SetUp shows a window and looks up its openAni transition; the tests then step time with
 * Seconds and Frames. The time scale outlives a single call, so tests that set it to 0 put it back
 * to 1 themselves. Callbacks capture locals by reference, so each has finished, or is stopped or
 * removed, before those locals go away.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Timers.h"
#include "engine/ui/Transition.h"
#include "engine/ui/WidgetTweens.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

class TransitionTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        win = Show("Window");
        ASSERT_NE(win, nullptr);
        openAni = win->GetTransition("openAni");
        ASSERT_NE(openAni, nullptr);
    }
    Panel* win = nullptr;
    Transition* openAni = nullptr;
};

TEST_F(TransitionTest, PlaysAfterItsDelayAndCallsBackOnce) {
    int completed = 0;
    Widget* bg = win->GetChild("bg");
    openAni->Play(1, 0.5f, [&] { ++completed; });
    EXPECT_TRUE(openAni->IsPlaying());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(bg->GetAlpha(), 1);  // still waiting for its delay
    Seconds(0.35f);                      // 0.25 s into the play
    EXPECT_NEAR(bg->GetAlpha(), 0.5f, 0.05f);
    EXPECT_EQ(win->GetChild("titleTxt")->GetText(), "Hello");
    // This is 1.25 s after Play and 0.75 s past the delay, when the fade and the title change are
    // both over.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bg->GetAlpha(), 1);
    EXPECT_EQ(win->GetChild("titleTxt")->GetText(), "Opened");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(openAni->IsPlaying());
    // One more second would expose a repeated callback.
    Seconds(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TransitionTest, ScaledTimeStopsWithTheTimeScaleUnscaledDoesNot) {
    const struct {
        bool ignoreTimeScale;
        bool completes;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        engine::Time::SetTimeScale(0);
        bool done = false;
        openAni->SetRealTime(c.ignoreTimeScale);
        openAni->Play([&] { done = true; });
        Seconds(1);
        EXPECT_EQ(done, c.completes) << c.ignoreTimeScale;
        // Must come before the scale returns to 1: the scaled play is still pending, and its
        // callback refers to done, which ends with this pass of the loop.
        openAni->Stop(false);
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(TransitionTest, StopJumpsToTheEndWithoutTheCallbackUnlessAsked) {
    int completed = 0;
    openAni->Play([&] { ++completed; });
    Seconds(0.1f);
    openAni->Stop();
    EXPECT_FALSE(openAni->IsPlaying());
    EXPECT_FLOAT_EQ(win->GetChild("bg")->GetAlpha(), 1);
    EXPECT_EQ(win->GetChild("titleTxt")->GetText(), "Opened");
    EXPECT_EQ(completed, 0);

    openAni->Play([&] { ++completed; });
    Seconds(0.1f);
    const float midway = win->GetChild("bg")->GetAlpha();
    // The first argument chooses whether to jump to the end, the second whether to call back. The
    // plain Stop() above jumps and stays silent.
    openAni->Stop(false, true);
    EXPECT_FLOAT_EQ(win->GetChild("bg")->GetAlpha(), midway);  // stopped where it stood
    EXPECT_EQ(completed, 1);
}

TEST_F(TransitionTest, AutoPlayLoopsWhileOnStageAndPauses) {
    Transition* flag = win->GetTransition("flagMove");
    ASSERT_NE(flag, nullptr);
    // Nothing here called Play: showing the window was enough to start it.
    EXPECT_TRUE(flag->IsPlaying());
    Widget* pic = win->GetChild("pic");
    Seconds(0.5f);
    // The picture is near 100 at 0.5 s on the way out and at 1.5 s on the way back, which fits
    // legs of one second.
    EXPECT_NEAR(pic->GetX(), 100, 5);
    Seconds(1.0f);  // the yoyo brings it back
    EXPECT_NEAR(pic->GetX(), 100, 5);
    flag->SetPaused(true);
    const float x = pic->GetX();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(pic->GetX(), x);
    flag->SetPaused(false);
    Seconds(3.3f);  // many loops later, still running
    EXPECT_TRUE(flag->IsPlaying());
    // The returned pointer is held in off because flag belongs to the window and is still read
    // after the removal.
    WidgetPtr<Widget> off = Root()->RemoveChild(win);
    EXPECT_FALSE(flag->IsPlaying());
}

TEST_F(TransitionTest, TweensAndTimersRunInScaledOrUnscaledTime) {
    engine::Time::SetTimeScale(0);
    float scaled = 0, unscaled = 0;
    WidgetTweens::To(0.0f, 1.0f, 0.5f).OnUpdate([&](WidgetTween& t) { scaled = t.Value(); });
    WidgetTweens::To(0.0f, 1.0f, 0.5f).SetRealTime(true).OnUpdate([&](WidgetTween& t) {
        unscaled = t.Value();
    });
    int scaledCalls = 0, unscaledCalls = 0;
    Timers::CallAfter(0.3f, [&] { ++scaledCalls; });
    Timers::CallAfter(
        0.3f, [&] { ++unscaledCalls; }, nullptr, true);
    // Longer than the 0.5 s tweens and the 0.3 s calls, so those in unscaled time finish while the
    // scaled ones have not moved.
    Seconds(1);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 1);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    engine::Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_FLOAT_EQ(scaled, 1);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TransitionTest, RepeatingTimerAndNextFrameCall) {
    int ticks = 0, nextFrame = 0;
    // A count of 0 sets no end: the timer ticks until it is removed.
    const TimerId id = Timers::Add(1, 0, [&] { ++ticks; });
    Timers::CallNextFrame([&] { ++nextFrame; });
    EXPECT_EQ(nextFrame, 0);
    Frames(1);
    EXPECT_EQ(nextFrame, 1);
    // The extra 0.01 s keeps the third tick from depending on how frame times round when summed,
    // and stays far short of a fourth.
    Seconds(3.01f);
    EXPECT_EQ(ticks, 3);
    Timers::Remove(id);
    Seconds(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(nextFrame, 1);
}
