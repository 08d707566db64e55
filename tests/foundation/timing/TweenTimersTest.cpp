/*
 * Checks the tween-based timers that are tied to an owner: loops, repeats, delayed calls,
 * next-frame calls and value tweens. Each test starts timers, runs frames of fixed length and
 * compares the number of callbacks with the elapsed game time. The owner is what links them:
 * cancelling by it or destroying it ends its timers, and without a live owner none starts. The
 * count of active tweens shows whether anything was left behind.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/timing/TweenTimers.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Disposed while its memory stays, as a UI object is.
class Token final : public Object {
protected:
    // Nothing is freed here, so a token can live on the stack and its address can still be passed
    // on after it was destroyed.
    void DestroyNow() override { MarkDead(); }
};

class TweenTimersTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        owner = SceneObject::Create("owner");
    }
    // The default frame of 0.25 s is exact in binary, so whole numbers of frames land exactly on
    // the intervals used below.
    void Step(int frames, float dt = 0.25f) { engine->RunFrames(frames, dt); }
    SceneObject* owner = nullptr;
};

TEST_F(TweenTimersTest, LoopCallRunsEveryIntervalUntilItsActionSaysStop) {
    struct Case {
        bool firstCall;
        int stopAtCall;  // the call that answers false; 0: never
        int atOnce;      // calls made inside loopCall
        int total;       // calls after 2 s of half-second loops
        bool activeAfter;
    };
    // Eight frames are 2 s, which is four half-second firings, and a first call adds one more,
    // giving 5.
    const Case cases[] = {
        {true, 0, 1, 5, true},
        {false, 0, 0, 4, true},
        {true, 1, 1, 1, false},  // stopped before it ever fired
        {false, 2, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstCall) + " stop " + std::to_string(c.stopAtCall));
        int calls = 0;
        // The call count starts at 1 inside the action, so a stopAtCall of 0 is never met and the
        // loop goes on.
        const Tween timer = TweenTimers::loopCall(
            owner, 0.5f, [&] { return ++calls != c.stopAtCall; }, c.firstCall);
        EXPECT_EQ(calls, c.atOnce);
        Step(8);
        EXPECT_EQ(calls, c.total);
        EXPECT_EQ(timer.IsActive(), c.activeAfter);
        // Ends the loops still running before calls, which they hold by reference, goes out of
        // scope.
        TweenTimers::cancel(owner);
    }
}

TEST_F(TweenTimersTest, LoopCallNeverRunsOutOfRepeats) {
    int calls = 0;
    const Tween timer = TweenTimers::loopCall(
        owner, 0.25f, [&] { return ++calls > 0; }, false);
    EXPECT_EQ(timer.RepeatCount(), 2147483646);
    // As if more than two billion firings had passed: the loop tops its count up itself.
    timer.SetRepeatCount(2);
    // Ten firings from a count of 2 show that the loop refilled it on the way.
    Step(10);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(timer.IsActive());
    EXPECT_GT(timer.RepeatCount(), 1000);
}

TEST_F(TweenTimersTest, DestroyingTheOwnerStopsItsTimersWithoutALastCall) {
    int loops = 0, delayed = 0, nextFrame = 0;
    TweenTimers::loopCall(
        owner, 0.25f, [&] { return ++loops > 0; }, true);
    TweenTimers::delayedCall(owner, 0.5f, [&] { ++delayed; });
    TweenTimers::waitForNextFrameCall(owner, [&] { ++nextFrame; });
    Object::DestroyAtOnce(owner);
    Step(4);
    // The one call is the first, made inside loopCall before the owner was destroyed.
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(nextFrame, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTimersTest, NoneOrDisposedOwnerGivesNoTimer) {
    Token disposed;
    Object::DestroyAtOnce(&disposed);
    int calls = 0;
    // The casts give both entries one type, as the braced list needs. With either owner even the
    // immediate first call is left out.
    for (const Object* o : {static_cast<const Object*>(nullptr), static_cast<const Object*>(&disposed)}) {
        EXPECT_FALSE(TweenTimers::loopCall(
                         o, 0.25f, [&] { return ++calls > 0; }, true)
                         .IsActive());
        EXPECT_FALSE(TweenTimers::repeatCall(
                         o, 0.25f, 3, [&] { ++calls; }, true)
                         .IsActive());
        EXPECT_FALSE(TweenTimers::delayedCall(o, 0.25f, [&] { ++calls; }).IsActive());
        EXPECT_FALSE(TweenTimers::value(o, 0, 1, 1).IsActive());
        TweenTimers::waitForNextFrameCall(o, [&] { ++calls; });
        TweenTimers::cancel(o);
    }
    Step(4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // A live UI-like owner works the same as a scene object, and its disposal ends its timers.
    Token widget;
    TweenTimers::delayedCall(&widget, 0.25f, [&] { ++calls; });
    TweenTimers::delayedCall(&widget, 0.75f, [&] { ++calls; });
    Step(1);
    // One frame has passed, so the 0.25 s call has run and the 0.75 s one is still waiting;
    // destroying the widget drops it.
    Object::DestroyAtOnce(&widget);
    Step(4);
    EXPECT_EQ(calls, 1);
}

// An immediate first call is taken off the count, but at least one timed call remains. So 3 with a
// first call makes 1 + 2 = 3 calls, while 1 with a first call makes 1 + 1 = 2.
TEST_F(TweenTimersTest, RepeatCallRunsItsCallTheGivenNumberOfTimes) {
    struct Case {
        int callCount;
        bool firstCall;
        int atOnce;
        int total;
    };
    const Case cases[] = {
        {3, false, 0, 3},  {3, true, 1, 3}, {1, true, 1, 2}, {1, false, 0, 1},
        {0, false, 0, 1},  {0, true, 1, 2},  // a fired delayed call runs at least once, never endlessly
        {-5, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.callCount) + (c.firstCall ? " first" : ""));
        int calls = 0;
        TweenTimers::repeatCall(
            owner, 0.25f, c.callCount, [&] { ++calls; }, c.firstCall);
        EXPECT_EQ(calls, c.atOnce);
        // Ten frames are 2.5 s, far more than three calls at 0.25 s need, so extra calls would
        // show up.
        Step(10);
        EXPECT_EQ(calls, c.total);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTimersTest, WaitForNextFrameCallRunsOnceAtTheNextUpdate) {
    int calls = 0;
    TweenTimers::waitForNextFrameCall(owner, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // Cancelling the holder's timers first cancels it.
    TweenTimers::waitForNextFrameCall(owner, [&] { ++calls; });
    TweenTimers::cancel(owner);
    Step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTimersTest, TimeScaleZeroFreezesEveryTimer) {
    int ticks = 0, delayed = 0, nextFrame = 0;
    float fill = 1;
    bool timedOut = false;
    TweenTimers::loopCall(
        owner, 1.0f, [&] { return ++ticks > 0; }, true);
    TweenTimers::delayedCall(owner, 0.5f, [&] { ++delayed; });
    Tween countdown = TweenTimers::value(owner, 1, 0, 10).SetEase(Ease::Linear);
    // Both callbacks hold local variables by reference, countdown included, so the tween has to
    // finish before the test returns; the frames below see to that.
    countdown.OnUpdate([&] { fill = countdown.FloatValue(); }).OnComplete([&] { timedOut = true; });
    Time::SetTimeScale(0);
    TweenTimers::waitForNextFrameCall(owner, [&] { ++nextFrame; });
    // Forty frames would be 10 s at normal speed, enough for every timer here. Even the next-frame
    // call waits, although updates keep running.
    Step(40);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(nextFrame, 0);
    EXPECT_FLOAT_EQ(fill, 1.0f);
    Time::SetTimeScale(1);
    // One second of game time brings the loop's first firing, the 0.5 s call and the next-frame
    // call, and a tenth of the 10 s countdown: 1 - 0.1 = 0.9.
    Step(4);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(nextFrame, 1);
    EXPECT_FLOAT_EQ(fill, 0.9f);
    // Nine more seconds complete the ten of the countdown.
    Step(36);
    EXPECT_TRUE(timedOut);
    EXPECT_FLOAT_EQ(fill, 0.0f);
}

}  // namespace
