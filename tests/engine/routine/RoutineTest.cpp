/*
 * Checks, by running whole engine frames, when coroutine routines run, wait, nest, fail and end.
 * Small coroutines take pointers to a test's notes, flags or counters and write to them as they
 * pass each wait. A test starts one on a Probe owner through RoutineSystem, runs frames with Step,
 * then compares what was written; one test drives a Routine by hand instead. Because the routines
 * hold raw pointers to test locals, a routine must end, or never be resumed, once those locals are
 * gone.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Notes = std::vector<std::string>;

// Notes the frame passes around the routine pass.
class Probe : public Behaviour {
public:
    explicit Probe(Notes* notes = nullptr) : notes(notes) {}
    std::function<void()> onFirstUpdate;

protected:
    void Update() override {
        if (notes) notes->push_back("update");
        // The exchange empties the member before the call, so the callback runs in one frame only
        // and later updates skip it.
        if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
    }
    void LateFrame() override {
        if (notes) notes->push_back("late");
    }

private:
    // Not owned; null means the probe records nothing.
    Notes* notes;
};

// Sets its flag when the routine that holds it is gone.
struct Guard {
    // As a local of a coroutine it lives in the coroutine's frame, so the flag shows that the
    // frame was really freed and not just left suspended. The flag must outlive the routine.
    explicit Guard(bool* gone) : gone(gone) {}
    ~Guard() { *gone = true; }
    bool* gone;
};

// Completes only when a test or Finisher sets the flag, which lets a test choose the exact frame.
class FakeOperation final : public AsyncOperation {
public:
    bool done = false;
    bool IsDone() const override { return done; }
};

// Writes "begin" before any wait, so its place in the notes shows whether the body already ran
// inside Start. With steps = 2 it adds resume1 and resume2, one for each wait passed.
Routine Counting(Notes* notes, int steps) {
    notes->push_back("begin");
    for (int i = 1; i <= steps; ++i) {
        co_await Wait::NextFrame();
        notes->push_back("resume" + std::to_string(i));
    }
}

// The wait is taken by value so that it lives in the coroutine's frame. The flag is touched only
// after the wait, so null is fine for a routine that is never resumed.
Routine WaitOnce(Wait wait, bool* resumed) {
    co_await std::move(wait);
    *resumed = true;
}

// Has no end of its own: the guard can fire only when something else destroys the suspended frame.
Routine Forever(bool* gone, int* resumes) {
    Guard guard(gone);
    for (;;) {
        co_await Wait::NextFrame();
        ++*resumes;
    }
}

Routine Child(Notes* notes, int frames) {
    notes->push_back("child begin");
    // With frames = 0 the loop has no wait, so the child finishes within the await that started
    // it.
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
    notes->push_back("child end");
}

Routine Parent(Notes* notes) {
    notes->push_back("parent begin");
    co_await Child(notes, 2);
    notes->push_back("parent after child");
    co_await Child(notes, 0);  // ends at once: the parent goes straight on
    notes->push_back("parent end");
}

// Throws after a wait, so the exception comes out of a resume during the frame and not out of
// Start.
Routine Throwing(Notes* notes) {
    notes->push_back("before");
    co_await Wait::NextFrame();
    throw std::runtime_error("broken routine");
}

Routine WaitOn(std::shared_ptr<FakeOperation> op, bool* resumed) {
    // Awaits the shared pointer directly, where ResumeFrame goes through Wait::For; the by-value
    // parameter keeps the operation alive while the routine waits.
    co_await op;
    *resumed = true;
}

Routine DestroysItsOwner(Behaviour* owner, bool* gone, int* resumes) {
    Guard guard(gone);
    co_await Wait::NextFrame();
    ++*resumes;
    // From here on owner dangles, so the rest may use only the test's own variables. The increment
    // after the next wait must not be reached.
    Object::DestroyAtOnce(owner->GetSceneObject());
    co_await Wait::NextFrame();
    ++*resumes;
}

// A service that finishes an operation in its frame step, as the HTTP client and the remote-content
// store do.
class Finisher final : public EngineSystem {
public:
    std::shared_ptr<FakeOperation> op;
    long finishedFrame = -1;
    FramePhase Phase() const override { return FramePhase::RemoteContent; }
    void Frame(float) override {
        // Testing done first keeps finishedFrame at the first frame that completed the operation;
        // later frames leave it alone.
        if (op && !op->done && Time::FrameCount() >= 2) {
            op->done = true;
            finishedFrame = Time::FrameCount();
        }
    }
};

Routine ResumeFrame(std::shared_ptr<FakeOperation> op, long* frame) {
    co_await Wait::For(op);
    *frame = Time::FrameCount();
}

class RoutineTest : public testing_support::EngineFixture {
protected:
    // A quarter second is exact in binary, so sums such as 2 x 0.25 = 0.5 hit the wait lengths
    // without rounding error.
    void Step(int frames, float dt = 0.25f) { engine->RunFrames(frames, dt); }
    Probe* MakeOwner(Notes* notes = nullptr) {
        return SceneObject::Create("owner")->AddComponent<Probe>(notes);
    }
};

TEST_F(RoutineTest, RunsToItsFirstWaitInsideStartThenOnceAFrameAfterTheUpdatePass) {
    Notes notes;
    Probe* owner = MakeOwner(&notes);
    // Starting from inside Update puts the call in the middle of a frame, before that frame's
    // routine pass, which must still leave the new routine alone.
    owner->onFirstUpdate = [&] {
        RoutineSystem::Get().Start(owner, Counting(&notes, 2));
        notes.push_back("started");
    };
    Step(4);
    EXPECT_EQ(notes, (Notes{"update", "begin", "started", "late",  // never resumed in its first frame
                            "update", "resume1", "late", "update", "resume2", "late", "update", "late"}));
}

// Frames last 0.25 s, so one scaled second takes 4 of them. At half speed a frame adds 0.125 s, so
// half a second takes 4 as well, while a real-time wait ignores the scale. At scale 0 the scaled
// clock stands still and the wait cannot end.
TEST_F(RoutineTest, EachWaitEndsOnItsOwnClock) {
    struct Case {
        const char* name;
        Wait wait;
        float timeScale;
        int ticks;  // frames until it resumes; -1 never (within 20)
    };
    // Started between frames: that counts as the coming frame, so even a one-frame wait takes two.
    const Case cases[] = {
        {"next frame", Wait::NextFrame(), 1, 2},
        {"zero seconds", Wait::Seconds(0), 1, 2},
        {"negative seconds", Wait::Seconds(-1), 1, 2},
        {"half a second", Wait::Seconds(0.5f), 1, 2},
        {"a second", Wait::Seconds(1.0f), 1, 4},
        {"half speed", Wait::Seconds(0.5f), 0.5f, 4},
        {"frozen", Wait::Seconds(0.5f), 0, -1},
        {"real time while frozen", Wait::RealSeconds(0.5f), 0, 2},
        {"real second", Wait::RealSeconds(1.0f), 0.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        bool resumed = false;
        Probe* owner = MakeOwner();
        RoutineSystem::Get().Start(owner, WaitOnce(c.wait, &resumed));
        int ticks = 0;
        // The limit of 20 ends the loop for the frozen case, which is then compared as -1.
        while (!resumed && ticks < 20) {
            Step(1);
            ++ticks;
        }
        EXPECT_EQ(resumed ? ticks : -1, c.ticks);
        // The frozen case leaves a routine that still points to this round's resumed flag. Losing
        // its owner makes it end without writing there.
        Object::DestroyAtOnce(owner->GetSceneObject());
    }
}

TEST_F(RoutineTest, ConditionsAndOperationsAreAskedOnceAFrame) {
    bool flag = false, byCondition = false, byOperation = false, byNone = false;
    int asked = 0;
    auto op = std::make_shared<FakeOperation>();
    Probe* owner = MakeOwner();
    RoutineSystem::Get().Start(owner, WaitOnce(Wait::Until([&] {
                                                   ++asked;
                                                   return flag;
                                               }),
                                               &byCondition));
    RoutineSystem::Get().Start(owner, WaitOn(op, &byOperation));
    // A null operation leaves nothing to wait for, so the routine carries on like one with a
    // one-frame wait.
    RoutineSystem::Get().Start(owner, WaitOnce(Wait::For(nullptr), &byNone));
    Step(3);
    EXPECT_EQ(asked, 2);  // not in the frame the wait began
    EXPECT_FALSE(byCondition);
    EXPECT_FALSE(byOperation);
    EXPECT_TRUE(byNone);
    // Both are set between frames, so the next single frame must notice them and end both
    // routines.
    flag = true;
    op->done = true;
    Step(1);
    EXPECT_TRUE(byCondition);
    EXPECT_TRUE(byOperation);
    EXPECT_EQ(RoutineSystem::Get().RunningCount(), 0);
}

TEST_F(RoutineTest, NestedRoutineRunsInsideTheAwaitAndHandsBackWhenItEnds) {
    Notes notes;
    Probe* owner = MakeOwner();
    const RoutineHandle h = RoutineSystem::Get().Start(owner, Parent(&notes));
    EXPECT_EQ(notes, (Notes{"parent begin", "child begin"}));
    // The first frame counts as the one the wait began in, and the second ends the child's first
    // wait without a note. The third ends its second wait, and all the rest, including the child
    // without waits, runs in that same frame.
    Step(2);
    EXPECT_EQ(notes.size(), 2u);
    Step(1);
    EXPECT_EQ(notes, (Notes{"parent begin", "child begin", "child end", "parent after child", "child begin",
                            "child end", "parent end"}));
    EXPECT_FALSE(h.IsRunning());
}

// Stopping by handle or by owner frees the coroutine during the call. The other endings are
// noticed by the routine pass, so the locals live until a later frame. Disabling the behaviour
// alone ends nothing.
TEST_F(RoutineTest, OwnerDeathDeactivationOrStopEndsTheRoutineAndFreesItsLocals) {
    struct Case {
        const char* name;
        std::function<void(Probe*, const RoutineHandle&)> act;
        bool stops;
        bool freedAtOnce;
    };
    const Case cases[] = {
        {"handle stop", [](Probe*, const RoutineHandle& h) { h.Stop(); }, true, true},
        {"stop all", [](Probe* p, const RoutineHandle&) { RoutineSystem::Get().StopAll(p); }, true, true},
        {"destroy owner", [](Probe* p, const RoutineHandle&) { Object::DestroyAtOnce(p); }, true, false},
        {"destroy object", [](Probe* p, const RoutineHandle&) { Object::Destroy(p->GetSceneObject()); }, true,
         false},
        {"deactivate parent",
         [](Probe* p, const RoutineHandle&) {
             // The owner's own active flag stays set; it becomes inactive only through its parent.
             p->GetTransform()->GetParent()->GetSceneObject()->SetActive(false);
         },
         true, false},
        {"disable behaviour", [](Probe* p, const RoutineHandle&) { p->SetEnabled(false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = SceneObject::Create("parent");
        Probe* owner = SceneObject::Create("owner", parent->GetTransform())->AddComponent<Probe>();
        bool gone = false;
        int resumes = 0;
        const RoutineHandle h = RoutineSystem::Get().Start(owner, Forever(&gone, &resumes));
        // The first frame belongs to the start, the second gives the first resume. Three more
        // frames then make 4 for a routine that is not stopped.
        Step(2);
        EXPECT_EQ(resumes, 1);
        c.act(owner, h);
        EXPECT_EQ(gone, c.freedAtOnce);
        Step(3);
        EXPECT_EQ(gone, c.stops);
        EXPECT_EQ(h.IsRunning(), !c.stops);
        // A deferred destroy lets the routine run once more in that frame, as the object still lives.
        const int expected = !c.stops ? 4 : std::string(c.name) == "destroy object" ? 2 : 1;
        EXPECT_EQ(resumes, expected);
        Object::DestroyAtOnce(parent);
        // A routine whose owner is gone ends at the next frame: it must end while `gone` exists.
        Step(1);
        EXPECT_TRUE(gone);
    }
}

TEST_F(RoutineTest, InactiveOwnerGetsNoRoutineAndAnErrorLine) {
    SceneObject* obj = SceneObject::Create("sleeper");
    Probe* owner = obj->AddComponent<Probe>();
    obj->SetActive(false);
    Notes notes;
    const RoutineHandle h = RoutineSystem::Get().Start(owner, Counting(&notes, 1));
    EXPECT_FALSE(h.IsRunning());
    // Not even "begin" was written, so the body did not run up to its first wait.
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"sleeper\" is inactive"));
}

// Step resumes whatever the wait says, while Poll resumes only once the wait is over. The routine
// is not handed to RoutineSystem, so frames only move the clock and the Poll calls move the
// routine.
TEST_F(RoutineTest, StepsByHandShowingEachWait) {
    Notes notes;
    Routine r = Parent(&notes);
    EXPECT_EQ(r.CurrentWait().GetKind(), Wait::Kind::None);
    EXPECT_TRUE(notes.empty());  // nothing runs before its first step
    EXPECT_TRUE(r.Step());
    EXPECT_EQ(r.CurrentWait().GetKind(), Wait::Kind::Routine);
    // Poll keeps to the wait: the child moves on once per frame polled, never twice in one.
    EXPECT_TRUE(r.Poll());
    EXPECT_EQ(notes.size(), 2u);
    int frames = 0;
    while (!r.Done() && frames < 10) {
        Step(1);
        r.Poll();
        ++frames;
    }
    // The child's two one-frame waits take two frames here, not three, as the waits began before
    // the first of them.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(notes.back(), "parent end");
    EXPECT_FALSE(r.Step());

    // The null flag is not written, because the routine is stepped only up to its wait.
    Routine timed = WaitOnce(Wait::Seconds(2), nullptr);
    EXPECT_TRUE(timed.Step());
    EXPECT_EQ(timed.CurrentWait().GetKind(), Wait::Kind::Seconds);
    EXPECT_FLOAT_EQ(timed.CurrentWait().GetSeconds(), 2.0f);
    // A Routine without a coroutine counts as finished.
    Routine empty;
    EXPECT_FALSE(empty.Step());
    EXPECT_TRUE(empty.Done());
}

TEST_F(RoutineTest, FailureEndsOnlyThatRoutineWithALogLine) {
    Notes notes, others;
    Probe* owner = MakeOwner();
    RoutineSystem::Get().Start(owner, Throwing(&notes));
    RoutineSystem::Get().Start(owner, Counting(&others, 3));
    // The throw comes in the second frame, while the other routine on the same owner resumes in
    // frames 2, 3 and 4.
    Step(5);
    EXPECT_EQ(notes, (Notes{"before"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken routine"));
    EXPECT_EQ(others.back(), "resume3");
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerRunsToItsNextWaitThenEnds) {
    Probe* owner = MakeOwner();
    bool gone = false;
    int resumes = 0;
    RoutineSystem::Get().Start(owner, DestroysItsOwner(owner, &gone, &resumes));
    // Frame 2 resumes the routine, which destroys its owner and still reaches its second wait. It
    // is then dropped there, so resumes stays at 1 and the guard fires.
    Step(4);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(RoutineSystem::Get().RunningCount(), 0);
}

// However late the async services are first used, the routine pass comes after them in the frame.
TEST_F(RoutineTest, ResumesInTheFrameAServiceFinishesItsOperation) {
    auto op = std::make_shared<FakeOperation>();
    long resumed = -1;
    RoutineSystem::Get().Start(MakeOwner(), ResumeFrame(op, &resumed));
    Finisher& finisher = engine->GetOrAddSystem<Finisher>();  // added after the routine system
    finisher.op = op;
    Step(4);
    // Both frame numbers start at -1, so without this check the comparison below would pass even
    // if the operation never finished.
    ASSERT_GE(finisher.finishedFrame, 0);
    EXPECT_EQ(resumed, finisher.finishedFrame);
}

}  // namespace
