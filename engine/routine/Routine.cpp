/*
 * Drives a coroutine from one suspension to the next through a shared RoutineState. Resume runs
 * the body, whose co_await leaves the next wait in the state; Poll asks that wait and calls Resume
 * once it is over. A nested routine is run to its first wait by the one awaiting it, then polled
 * through the wait that holds it. The running and polling flags put off destroying a frame or a
 * wait still in use further up the call stack.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

RoutineState::~RoutineState() {
    if (frame) frame.destroy();
}

void RoutineState::Resume() {
    if (Ended() || running || !frame) return;
    auto keep = shared_from_this();  // the body may drop the last outside holder
    started = true;
    running = true;
    // Lets go of the finished wait before the body sets a new one; if the body ends instead, the
    // kind stays None.
    wait = Wait{};
    frame.resume();
    running = false;
    const bool finished = frame.done();
    if (finished) done = true;
    if (finished || stopped) {
        // The member is null while the locals are destroyed, so a destructor that calls Stop or
        // Resume can't destroy the frame twice.
        auto f = std::exchange(frame, nullptr);
        f.destroy();
    }
}

bool RoutineState::Poll() {
    if (Ended()) return true;
    if (running) return false;
    auto keep = shared_from_this();
    polling = true;
    const bool over = wait.Over();
    polling = false;
    // Asking the wait can run code that stops this routine, so its state is read again before
    // resuming.
    if (!over || Ended()) return Ended();
    Resume();
    return Ended();
}

void RoutineState::BeginWait(Wait next) {
    wait = std::move(next);
    wait.Begin();
}

void RoutineState::BeginNested(std::shared_ptr<RoutineState> child) {
    Wait w;
    w.kind = Wait::Kind::Routine;
    w.routine = std::move(child);
    BeginWait(std::move(w));
}

void RoutineState::Stop() {
    if (stopped) return;
    stopped = true;
    if (!polling) wait = Wait{};  // lets go of a nested routine or operation now
    if (running || !frame) return;
    auto f = std::exchange(frame, nullptr);
    f.destroy();
}

Routine Routine::promise_type::get_return_object() {
    auto s = std::make_shared<RoutineState>();
    s->frame = std::coroutine_handle<promise_type>::from_promise(*this);
    // A plain pointer, because a shared one inside the frame would make the state keep itself
    // alive.
    state = s.get();
    return Routine(std::move(s));
}

// Returning normally takes the coroutine to its final suspend point, so Resume sees it as done and
// destroys the frame as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed and ends: ") + e.what());
    } catch (...) {
        Log::Error("A routine failed and ends");
    }
}

bool Routine::NestedAwaiter::await_ready() {
    if (!child) return true;
    // A child that was already stepped is not run again here, only waited for. One that ends in
    // its first run lets the parent go on without suspending.
    if (!child->started) child->Resume();
    return child->Ended();
}

bool Routine::Step() {
    if (!state) return false;
    if (state->running) {
        Log::Error("A routine can't step itself");
        return !state->Ended();
    }
    state->Resume();
    return !state->Ended();
}

bool Routine::Poll() {
    return state && !state->Poll();
}

const Wait& Routine::CurrentWait() const {
    static const Wait none;
    return state ? state->wait : none;
}

}  // namespace engine
