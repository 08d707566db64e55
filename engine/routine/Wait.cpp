/*
 * Builds the waits a routine can suspend on and decides when they have run out. The factories only
 * record a kind and its operand. Begin, called as the routine suspends, notes the frame and turns
 * seconds into a deadline, so a wait built early doesn't count down before it is awaited.
 * RoutineState::Poll then asks Over.
 */
#include "engine/routine/Wait.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

// Frame times summed in float miss an exact deadline by a hair; this much early counts as there.
constexpr float kTolerance = 1e-4f;

// An exception counts as a yes: a failing condition logs once and the routine goes on, instead of
// failing again in each later pass.
template <class F>
bool Ask(F&& question, const char* what) {
    try {
        return question();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed, so the wait ends: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed, so the wait ends");
    }
    return true;
}

}  // namespace

Wait Wait::NextFrame() {
    Wait w;
    w.kind = Kind::NextFrame;
    return w;
}

Wait Wait::Seconds(float s) {
    Wait w;
    w.kind = Kind::Seconds;
    w.seconds = s;
    return w;
}

Wait Wait::RealSeconds(float s) {
    Wait w;
    w.kind = Kind::RealSeconds;
    w.seconds = s;
    return w;
}

Wait Wait::Until(std::function<bool()> condition) {
    Wait w;
    w.kind = Kind::Condition;
    w.condition = std::move(condition);
    return w;
}

Wait Wait::For(std::shared_ptr<const AsyncOperation> operation) {
    Wait w;
    w.kind = Kind::Async;
    w.operation = std::move(operation);
    return w;
}

void Wait::Begin() {
    if (!Engine::Exists()) return;
    beganFrame = Time::FrameCount();
    if (kind == Kind::Seconds) deadline = Time::GetTime() + seconds;
    if (kind == Kind::RealSeconds) deadline = Time::RealTime() + seconds;
}

bool Wait::Over() {
    // With no engine there is no clock to ask, so a routine polled by hand goes on at once.
    if (!Engine::Exists()) return true;
    // Begun in frame 10, even Seconds(0) answers no in frame 10 and can first pass in frame 11.
    if (Time::FrameCount() <= beganFrame) return false;
    switch (kind) {
        case Kind::None:
        case Kind::NextFrame:
            return true;
        case Kind::Seconds:
            // For a deadline of 2.0, a clock at 1.99995 passes and one at 1.9998 doesn't.
            return Time::GetTime() + kTolerance >= deadline;
        case Kind::RealSeconds:
            return Time::RealTime() + kTolerance >= deadline;
        case Kind::Condition:
            return !condition || Ask(condition, "A routine's wait condition");
        case Kind::Async:
            return !operation ||
                   Ask([this] { return operation->IsDone(); }, "An async operation's done check");
        case Kind::Routine:
            // A nested routine has no entry in RoutineSystem, so this poll is what moves it on.
            // When it ends here, the parent resumes in the same pass.
            return !routine || routine->Poll();
    }
    return true;
}

}  // namespace engine
