/*
 * Runs the tween library frame by frame on a real engine and checks what its callbacks and
 * descriptors report. A test makes tweens for a scene object, advances time with Step, then
 * compares call counts or recorded values with those worked out from the frame times. Callbacks
 * write to locals of the test through reference captures, so a count that stays put shows that a
 * tween has ended. Frame lengths are binary fractions, so the expected frame of each firing is
 * exact.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Frame times that add up exactly in float, so interval ends land on known frames.
constexpr float kQuarter = 0.25f;

// Destroyed while its memory stays, as a disposed UI object is.
class Token final : public Object {
protected:
    // Marks the object dead without freeing it, which lets a test keep a Token on the stack,
    // destroy it and still pass its address around.
    void DestroyNow() override { MarkDead(); }
};

class TweenTest : public testing_support::EngineFixture {
protected:
    // With the default frame length, four frames make one second of unscaled time.
    void Step(int frames, float dt = kQuarter) { engine->RunFrames(frames, dt); }
    SceneObject* owner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        owner = SceneObject::Create("owner");
    }
};

TEST_F(TweenTest, DelayedCallFiresAfterItsDelayAndAsOftenAsItsLoopsSay) {
    // Each row is one timer and the running total of its calls after each frame, so early, late
    // and extra calls all show.
    struct Case {
        float delay;
        int loops;
        float dt;
        std::vector<int> countAfterFrame;  // entry i: calls after i + 1 frames
    };
    // In the second row the interval is two frames, so calls come on frames 2, 4 and 6 and the
    // total stays at 3. In the long-frame row each frame of 1 s spans 1 / 0.25 = 4 intervals: 4,
    // 8, then only 2 more because 10 is the limit.
    const Case cases[] = {
        {0.5f, 1, kQuarter, {0, 1, 1, 1}},
        {0.5f, 3, kQuarter, {0, 1, 1, 2, 2, 3, 3, 3}},
        {0.5f, 0, kQuarter, {0, 1, 1, 1}},               // 0 fires once, like 1
        {0.0f, 1, kQuarter, {1, 1}},                     // at the next update, never inside the call
        {0.0f, 3, kQuarter, {1, 2, 3, 3}},               // a zero interval fires once per update
        {0.25f, 10, 1.0f, {4, 8, 10, 10}},               // a long frame fires every interval it spans
        {0.5f, -1, kQuarter, {0, 1, 1, 2, 2, 3, 3, 4}},  // endless
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " loops " + std::to_string(c.loops));
        int calls = 0;
        const Tween t = Tweens::DelayedCall(owner, c.delay, [&] { ++calls; }).Repeat(c.loops);
        // Even a zero delay must not call back while the tween is being made.
        EXPECT_EQ(calls, 0);
        for (std::size_t i = 0; i < c.countAfterFrame.size(); ++i) {
            Step(1, c.dt);
            EXPECT_EQ(calls, c.countAfterFrame[i]) << "after frame " << i + 1;
        }
        // The endless timer is still running here and its callback refers to this iteration's
        // counter, so it has to end before that local goes out of scope.
        t.Kill();
    }
}

TEST_F(TweenTest, RepeatCountCanBeReadAndResetFromInsideTheCall) {
    int calls = 0;
    // Declared before it is assigned so that the lambda can capture it by reference and find the
    // finished descriptor when it runs.
    Tween timer;
    timer = Tweens::DelayedCall(owner, kQuarter, [&] {
                ++calls;
                // Top the count up whenever it runs low: the timer outlives its first three loops.
                if (timer.RepeatCount() <= 1) timer.SetRepeatCount(3);
            }).Repeat(3);
    // The count read here is the loops still to come: 3 before the first call, 2 after it.
    EXPECT_EQ(timer.RepeatCount(), 3);
    Step(1);
    EXPECT_EQ(timer.RepeatCount(), 2);
    // One call per frame gives 1 + 20 = 21, far beyond the three loops first asked for, which only
    // the refill inside the callback makes possible.
    Step(20);
    EXPECT_EQ(calls, 21);
    EXPECT_TRUE(timer.IsActive());
    EXPECT_EQ(timer.RoundsDone(), 21);

    // Lowered from outside, it ends after the loops left.
    timer.OnEachRound([&] { ++calls; });
    // OnEachRound has replaced the call that refills the count, so nothing raises it again. Two
    // more calls take the total from 21 to 23, and the last three of the five frames find no
    // timer.
    timer.SetRepeatCount(2);
    Step(5);
    EXPECT_EQ(calls, 23);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(timer.RepeatCount(), 0);
}

TEST_F(TweenTest, ValueTweenEasesToItsEndThenCompletesOnce) {
    std::vector<float> seen;
    int completes = 0;
    Tween t = Tweens::Float(owner, 0.0f, 10.0f, 1.0f).SetEase(Ease::Linear);
    // The -1 marks completion in the same list as the values, so one comparison checks both the
    // values and that completion comes after the last update.
    t.OnUpdate([&] { seen.push_back(t.FloatValue()); }).OnComplete([&] {
        ++completes;
        seen.push_back(-1);
    });
    // Before its first update the tween already reads its start value.
    EXPECT_FLOAT_EQ(t.FloatValue(), 0.0f);
    // Four quarter-second frames finish the tween; the other two would expose a late update or a
    // second completion.
    Step(6);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, -1}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(t.FloatValue(), 0.0f);  // an ended tween's descriptor reads nothing

    // Without an ease of its own, a tween takes the quadratic ease-out.
    float last = 0;
    Tweens::Float(owner, 0.0f, 1.0f, 1.0f, [&](const float& v) { last = v; });
    Step(2);
    // Halfway through, the quadratic ease-out gives 1 - (1 - 0.5) * (1 - 0.5) = 0.75.
    EXPECT_FLOAT_EQ(last, 0.75f);
}

TEST_F(TweenTest, LoopKindsRestartPingPongOrBuildOnEachOther) {
    struct Case {
        RepeatStyle type;
        std::vector<float> values;  // after each half-second frame
    };
    // Three one-second loops fill six half-second frames. Where a loop ends and another follows,
    // Again already shows the new start, 0, while Back shows the turning point, 1. Onward starts
    // each loop where the last one ended, so it reaches 3. At the very end Again stays on 1
    // instead of going back.
    const Case cases[] = {
        {RepeatStyle::Again, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {RepeatStyle::Back, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {RepeatStyle::Onward, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::vector<float> seen;
        Tweens::Float(owner, 0.0f, 1.0f, 1.0f, [&](const float& v) { seen.push_back(v); })
            .SetEase(Ease::Linear)
            .Repeat(3, c.type);
        std::vector<float> after;
        for (int i = 0; i < 8; ++i) {
            // Emptied for each frame so that only the last value written in that frame counts,
            // even if crossing a loop end writes several. The last two of the eight frames must
            // write nothing, and so add no entry.
            seen.clear();
            Step(1, 0.5f);
            if (!seen.empty()) after.push_back(seen.back());
        }
        EXPECT_EQ(after, c.values);
    }
}

TEST_F(TweenTest, DelayAndClocksFollowTheTimeScaleUnlessUnscaled) {
    int scaled = 0, real = 0;
    // Starts outside the tween's range of 3 to 4, so an untouched value can be told from a written
    // one.
    float delayed = -1;
    Tweens::DelayedCall(owner, 1.0f, [&] { ++scaled; });
    Tweens::DelayedCall(owner, 1.0f, [&] { ++real; }).SetUnscaled();
    Tweens::Float(owner, 3.0f, 4.0f, 1.0f, [&](const float& v) { delayed = v; }).SetDelay(0.5f).SetUnscaled();

    Time::SetTimeScale(0.0f);
    Step(1);
    EXPECT_EQ(delayed, -1);  // still in its delay
    // Four frames of 0.25 s make 1 s of real time: the unscaled timer fires, and the unscaled
    // tween is 0.5 s past its delay. The scaled timer has not moved at all.
    Step(3);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_GT(delayed, 3.0f);

    Time::SetTimeScale(0.5f);
    Step(4);  // 0.5 s of game time
    EXPECT_EQ(scaled, 0);
    // Eight frames at half speed are 8 * 0.25 * 0.5 = 1 s of game time, just enough for the scaled
    // timer.
    Step(4);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, KillingByIdOrOwnerEndsWithoutCallbacks) {
    SceneObject* other = SceneObject::Create("other");
    int calls = 0;
    const auto count = [&] { ++calls; };
    const Tween one = Tweens::DelayedCall(owner, kQuarter, count);
    Tweens::Float(owner, 0, 1, kQuarter).OnUpdate(count).OnComplete(count);
    // Made for the transform, while the float above is made for the scene object. Once the single
    // timer is killed, these two are what the kill by owner counts.
    Tweens::Move(owner->GetTransform(), {1, 0, 0}, kQuarter).OnComplete(count);
    const Tween kept = Tweens::DelayedCall(other, kQuarter, count);

    one.Kill();
    EXPECT_FALSE(one.IsActive());
    EXPECT_FALSE(Tweens::Kill(one.Id()));  // already gone
    // The transform stands for its scene object.
    EXPECT_EQ(Tweens::Kill(owner->GetTransform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(owner));
    EXPECT_TRUE(Tweens::IsTweening(other));
    Step(2);
    EXPECT_EQ(calls, 1);  // only the other owner's timer
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyingTheOwnerEndsItsTweensWithoutALastCall) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        SceneObject* holder = SceneObject::Create("holder");
        int calls = 0;
        const Tween t = Tweens::DelayedCall(holder, kQuarter, [&] { ++calls; }).Repeat(-1);
        // Completion adds 100 so that it can't be mistaken for an ordinary call if one slips
        // through.
        Tweens::Float(holder, 0, 1, 10).OnUpdate([&] { ++calls; }).OnComplete([&] { calls += 100; });
        Step(1);
        // One timer call and one update of the float in the first frame.
        EXPECT_EQ(calls, 2);
        if (immediate)
            Object::DestroyAtOnce(holder);
        else
            Object::Destroy(holder);  // goes at the end of this frame
        Step(3);
        // A deferred destroy lets the next frame run both tweens once more, 2 + 2 = 4, before the
        // owner goes. An immediate one leaves the count at 2.
        EXPECT_EQ(calls, immediate ? 2 : 4);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
    // A destroyed owner gets no tween at all.
    Token gone;
    Object::DestroyAtOnce(&gone);
    EXPECT_FALSE(Tweens::DelayedCall(&gone, 0, [] {}).IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already destroyed"));
    // Nor does one given a destroyed owner later.
    Token late;
    const Tween moved = Tweens::Float(owner, 0, 1, 1).SetOwner(&late);
    Object::DestroyAtOnce(&late);
    // A quarter of the tween's one second, so it can't have ended by running out.
    Step(1);
    EXPECT_FALSE(moved.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillReplaceOrStartTweensAndAFailureEndsOnlyItsOwn) {
    int selfKilled = 0, started = 0, healthy = 0;
    Tween self;
    self = Tweens::DelayedCall(owner, kQuarter, [&] {
               ++selfKilled;
               self.Kill();
           }).Repeat(5);
    // Started from a callback: it waits for the next update, then runs on its own.
    Tweens::DelayedCall(owner, kQuarter, [&] { Tweens::DelayedCall(owner, 0, [&] { ++started; }); });
    // Five loops are allowed but the first call throws; a single "boom" in the log shows that the
    // timer didn't get a second call.
    Tweens::DelayedCall(owner, kQuarter, [] { throw std::runtime_error("boom"); }).Repeat(5);
    Tweens::DelayedCall(owner, kQuarter, [&] { ++healthy; }).Repeat(3);

    // The outer call has just fired, but the zero-delay timer it made must not run within the same
    // update.
    Step(1);
    EXPECT_EQ(started, 0);
    // Five frames in all: enough for the three healthy loops, and for the killed or failed timers
    // to betray themselves by firing again.
    Step(4);
    EXPECT_EQ(selfKilled, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(healthy, 3);
    EXPECT_EQ(log.Count("boom"), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, IdsAreNeverReusedSoOldDescriptorsCannotReachNewTweens) {
    const Tween first = Tweens::DelayedCall(owner, 1, [] {});
    first.Kill();
    int calls = 0;
    const Tween second = Tweens::DelayedCall(owner, kQuarter, [&] { ++calls; });
    EXPECT_NE(first.Id(), second.Id());
    first.Kill();
    // Both calls on the old descriptor must do nothing. Had either reached the second tween, it
    // would have been killed or fired in both frames, and the count would not be 1.
    first.SetRepeatCount(10);
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween().RepeatCount(), 0);
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, BeyondItsCapacityTheLibraryGrowsAndWarnsRatherThanDropTweens) {
    Tweens::SetCapacity(2000);
    EXPECT_EQ(TweenSystem::Get().Capacity(), 2000);
    int calls = 0;
    // One tween more than the capacity, so the limit is crossed once and logged once.
    for (int i = 0; i < 2001; ++i) Tweens::DelayedCall(owner, kQuarter, [&] { ++calls; });
    EXPECT_EQ(log.Count("Tween capacity of 2000 reached"), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 2001);
    Step(1);
    EXPECT_EQ(calls, 2001);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequencePlaysPartsInTurnAndTogether) {
    std::vector<std::string> events;
    float a = 0, b = 0, c = 0;
    const Tween ta = Tweens::Float(owner, 0, 1, 1, [&](const float& v) { a = v; }).SetEase(Ease::Linear);
    const Tween tb = Tweens::Float(owner, 0, 1, 1, [&](const float& v) { b = v; }).SetEase(Ease::Linear);
    SceneObject* partOwner = SceneObject::Create("part owner");
    // Has an owner of its own so that this part can lose its owner while the sequence and the
    // other parts keep theirs.
    const Tween tc = Tweens::Float(partOwner, 0, 1, 1, [&](const float& v) { c = v; }).SetEase(Ease::Linear);
    const Sequence seq = Tweens::NewSequence(owner)
                             .Append(ta)
                             .ThenCall([&] { events.push_back("between"); })
                             .Append(tb)
                             .With(tc)
                             .ThenWait(0.5f);
    seq.AsTween().OnComplete([&] { events.push_back("done"); });
    // 1 s for the first part, 1 s for the two that run together, and 0.5 s of waiting; the
    // callback takes no time.
    EXPECT_FLOAT_EQ(seq.AsTween().Duration(), 2.5f);
    // Added after the part has joined the sequence, and still called, ahead of the sequence's own
    // callback that follows it.
    ta.OnComplete([&] { events.push_back("a"); });

    Step(2, 0.5f);  // 1 s
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "between"}));
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Object::DestroyAtOnce(partOwner);  // drops that part alone
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_TRUE(seq.IsActive());
    // The fifth half-second frame reaches 2.5 s, so the closing wait counts before the sequence
    // completes.
    Step(1, 0.5f);
    EXPECT_EQ(events.back(), "done");
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopingSequenceReplaysFromTheStart) {
    std::vector<float> values;
    int callbacks = 0;
    const Tween part =
        Tweens::Float(owner, 0, 1, 1, [&](const float& v) { values.push_back(v); }).SetEase(Ease::Linear);
    const Sequence seq = Tweens::NewSequence(owner).Append(part).ThenCall([&] { ++callbacks; });
    seq.AsTween().Repeat(2);
    Step(4, 0.5f);
    // Four frames give five values: the extra 0 is the part being put back to its start for the
    // second loop.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(seq.IsActive());

    // A tween that has started, or that is in a sequence, can't join another.
    const Tween running = Tweens::Float(owner, 0, 1, 5);
    // One frame is enough to start the tween, which is what bars it from joining.
    Step(1);
    Tweens::NewSequence(owner).Append(running);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sequence"));
}

}  // namespace
