/*
 * Drives the shared routine runner frame by frame and checks when its routines step, pause, end
 * and are freed. Small coroutines leave traces in counters, notes and a flag set on destruction,
 * while the static table of tasks shows which ids are still alive. Adding a routine runs it up to
 * its first wait inside the call, and later steps come from the frames the tests run. Pausing,
 * removing, deactivating or destroying the runner is then checked against those traces.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/timing/RoutineManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Lives inside a coroutine and sets the flag when the coroutine's frame is destroyed, which shows
// that the routine was freed and not merely left unstepped.
struct Guard {
    explicit Guard(bool* gone) : gone(gone) {}
    ~Guard() { *gone = true; }
    bool* gone;
};

Routine AfterSeconds(float seconds, std::vector<std::string>* notes) {
    notes->push_back("begin");
    co_await Wait::Seconds(seconds);
    notes->push_back("after");
}

// Has no end of its own, so the guard can fire only when someone else destroys the coroutine.
Routine Holding(bool* gone, int* steps) {
    Guard guard(gone);
    for (;;) {
        ++*steps;
        co_await Wait::NextFrame();
    }
}

// Takes a pointer to the id because the id is not known until AddRoutine has returned.
Routine RemovesItself(std::int64_t* id, int* steps) {
    // This wait gives the caller time to store the id before it is read below.
    co_await Wait::NextFrame();
    ++*steps;
    RoutineManager::Singleton()->RemoveRoutine(*id);
    // The removal above takes hold here, so the count after it must not be reached.
    co_await Wait::NextFrame();
    ++*steps;
}

// The table is keyed by the id written as decimal text, not by the number.
bool InTable(std::int64_t id) {
    return RoutineManager::mRoutines.count(std::to_string(id)) > 0;
}

class RoutineManagerTest : public testing_support::EngineFixture {
protected:
    // Four default frames make one second of game time, and 0.25 adds up without rounding error.
    void Step(int frames, float dt = 0.25f) { engine->RunFrames(frames, dt); }
};

TEST_F(RoutineManagerTest, SingletonLivesOnOneObjectKeptAcrossSceneLoads) {
    RoutineManager* runner = RoutineManager::Singleton();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(RoutineManager::Singleton(), runner);
    EXPECT_EQ(runner->GetSceneObject()->GetScene(), engine->PersistentScene());
    // The runner's object sits in the persistent scene, so unloading the active one leaves it in
    // place.
    engine->UnloadSceneNow(engine->GetActiveScene());
    EXPECT_EQ(RoutineManager::Singleton(), runner);
}

TEST_F(RoutineManagerTest, IdsFollowEachOtherAndCarryTheRoutineKind) {
    RoutineManager* runner = RoutineManager::Singleton();
    std::vector<std::string> notes;
    const std::int64_t a = runner->AddRoutine(AfterSeconds(1, &notes));
    const std::int64_t b = runner->AddRoutine(AfterSeconds(1, &notes));
    EXPECT_EQ(b, a + 1);
    // The kind is held above bit 56, and routines are kind 1.
    EXPECT_EQ(a >> 56, 1);
    EXPECT_TRUE(InTable(a));
    EXPECT_EQ(notes, (std::vector<std::string>{"begin", "begin"}));  // each ran to its wait inside the call
    // Five frames are 1.25 s, past the one-second wait, so both tasks finish and leave the table.
    Step(5);
    EXPECT_FALSE(InTable(a));
    EXPECT_FALSE(InTable(b));
}

// A negative delay runs the callback inside the call, zero waits for the next frame, and a
// positive delay counts game seconds.
TEST_F(RoutineManagerTest, DelayedCallTimesItsCallback) {
    RoutineManager* runner = RoutineManager::Singleton();
    int now = 0, nextFrame = 0, later = 0;
    const std::int64_t at = runner->DelayedCall(-1, [&] { ++now; });
    EXPECT_EQ(now, 1);  // before the id came back
    EXPECT_FALSE(InTable(at));

    const std::int64_t next = runner->DelayedCall(0, [&] { ++nextFrame; });
    runner->DelayedCall(1.0f, [&] { ++later; });
    EXPECT_EQ(nextFrame, 0);
    EXPECT_TRUE(InTable(next));
    Step(2);  // made between frames: the coming frame is its own, the one after is "next"
    EXPECT_EQ(nextFrame, 1);
    EXPECT_FALSE(InTable(next));
    EXPECT_EQ(later, 0);
    Time::SetTimeScale(0);  // game time: frozen
    Step(20);
    EXPECT_EQ(later, 0);
    Time::SetTimeScale(1);
    // With the two frames before the freeze this makes five, or 1.25 s, so the one-second call is
    // due. The twenty frozen frames count for nothing.
    Step(3);
    EXPECT_EQ(later, 1);
}

// A wait goes on counting while its task is paused. In the early case the pause covers the first
// 0.5 s, yet nine frames, 2.25 s in total, are enough for the 2 s wait; had the pause stopped the
// clock, just 1.75 s would have counted.
TEST_F(RoutineManagerTest, PausedTaskStepsOnlyAfterBothItsWaitAndTheResume) {
    RoutineManager* runner = RoutineManager::Singleton();
    for (const bool resumeEarly : {false, true}) {
        SCOPED_TRACE(resumeEarly);
        std::vector<std::string> notes;
        const std::int64_t id = runner->AddRoutine(AfterSeconds(2, &notes));
        runner->PauseRoutine(id);
        if (resumeEarly) {
            Step(2);
            runner->ResumeRoutine(id);
            Step(7);  // 2.25 s: the wait handed over before the pause ran out on time
            EXPECT_EQ(notes.back(), "after");
            continue;
        }
        Step(12);  // 3 s: the 2 s are over, but the task is paused
        EXPECT_EQ(notes.back(), "begin");
        EXPECT_TRUE(InTable(id));
        runner->ResumeRoutine(id);
        // The wait is long over, so a single frame after the resume is enough.
        Step(1);
        EXPECT_EQ(notes.back(), "after");
        EXPECT_FALSE(InTable(id));
    }
}

TEST_F(RoutineManagerTest, UnknownIdsLogOnPauseAndResumeButNotOnRemove) {
    RoutineManager* runner = RoutineManager::Singleton();
    runner->PauseRoutine(12345);
    runner->ResumeRoutine(12345);
    runner->RemoveRoutine(12345);
    ASSERT_EQ(log.Count(" is not exist!"), 2);
    for (const auto& r : log.Records()) {
        // Other messages may be in the log too, so the checks below look at the matching ones.
        if (r.text.find("is not exist") == std::string::npos) continue;
        EXPECT_EQ(r.level, LogLevel::Error);
        EXPECT_NE(r.text.find("12345 is not exist!"), std::string::npos);
        EXPECT_TRUE(r.text.ends_with(" is not exist!"));
    }
}

TEST_F(RoutineManagerTest, RemovingStopsTheRoutineAtOnceAndFreesIt) {
    RoutineManager* runner = RoutineManager::Singleton();
    bool gone = false;
    int steps = 0;
    const std::int64_t id = runner->AddRoutine(Holding(&gone, &steps));
    Step(3);
    // One step ran inside AddRoutine, the coming frame adds none, and the two after it add one
    // each.
    EXPECT_EQ(steps, 3);
    runner->RemoveRoutine(id);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(InTable(id));
    Step(3);
    EXPECT_EQ(steps, 3);

    // A routine may remove itself; it stops at its next wait.
    std::int64_t self = 0;
    int selfSteps = 0;
    self = runner->AddRoutine(RemovesItself(&self, &selfSteps));
    Step(5);
    EXPECT_EQ(selfSteps, 1);
    EXPECT_FALSE(InTable(self));
}

// A refused start is reported as -1. Even a negative delay, which otherwise calls back at once,
// runs nothing here.
TEST_F(RoutineManagerTest, InactiveRunnerStartsNothing) {
    RoutineManager* runner = RoutineManager::Singleton();
    runner->GetSceneObject()->SetActive(false);
    bool gone = false;
    int steps = 0;
    EXPECT_EQ(runner->AddRoutine(Holding(&gone, &steps)), -1);
    EXPECT_EQ(runner->DelayedCall(-1, [&] { ++steps; }), -1);
    Step(3);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(RoutineManager::mRoutines.empty());
}

TEST_F(RoutineManagerTest, DestroyingTheRunnerEndsEveryTask) {
    RoutineManager* runner = RoutineManager::Singleton();
    bool gone = false;
    int steps = 0;
    const std::int64_t id = runner->AddRoutine(Holding(&gone, &steps));
    // Taken before the runner is destroyed, because the table is emptied then and the lookup would
    // throw.
    const auto task = RoutineManager::mRoutines.at(std::to_string(id));
    Object::DestroyAtOnce(runner->GetSceneObject());
    EXPECT_TRUE(RoutineManager::mRoutines.empty());
    EXPECT_FALSE(task->Running);
    // The task is marked as ended at once, but its coroutine is expected to be freed only within
    // the next frames.
    Step(2);
    EXPECT_TRUE(gone);
    EXPECT_EQ(steps, 1);
    // The next access makes a new runner with a new, empty table.
    RoutineManager* fresh = RoutineManager::Singleton();
    ASSERT_NE(fresh, nullptr);
    // Ids go on from where the old runner stopped, so an id kept from before cannot match a new
    // task.
    EXPECT_GT(fresh->DelayedCall(1, [] {}), id);
}

}  // namespace
