#pragma once

#include <concepts>
#include <coroutine>
#include <memory>
#include <utility>

#include "engine/routine/Wait.h"

namespace engine {

// The shared record of one routine's coroutine frame. Whoever holds it keeps the frame alive;
// the last holder going destroys the frame and with it the routine's locals.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();

    // Runs the body on to its next wait or its end.
    void Resume();
    // Runs it on when its wait is over. True once it has ended or was stopped.
    bool Poll();
    // Ends it: the frame goes at once, or right after its current run when it is running.
    void Stop();
    bool Ended() const { return done || stopped; }
    // The body suspends on `next` (or on the end of `child`).
    void BeginWait(Wait next);
    void BeginNested(std::shared_ptr<RoutineState> child);

    std::coroutine_handle<> frame;
    Wait wait;
    bool started = false;
    bool running = false;
    bool polling = false;  // its wait is being asked; the wait must outlive the question
    bool done = false;
    bool stopped = false;
};

// A resumable routine written as a C++20 coroutine:
//
//     Routine Blink(Light* light) {
//         for (;;) {
//             co_await Wait::Seconds(0.5f);
//             light->Toggle();
//         }
//     }
//
// It can co_await a Wait, another Routine (started there and then; the caller goes on when it has
// ended) or a std::shared_ptr to an AsyncOperation. A new routine does nothing until it is
// started on a behaviour (RoutineSystem::Start) or stepped by hand. Parameters are copied into the
// routine, so pass values, not references to temporaries. A failure thrown inside ends the routine
// with a log line.
class Routine {
public:
    struct WaitAwaiter {
        RoutineState* state;
        Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) { state->BeginWait(std::move(wait)); }
        void await_resume() const noexcept {}
    };
    struct NestedAwaiter {
        RoutineState* state;
        std::shared_ptr<RoutineState> child;
        bool await_ready();
        void await_suspend(std::coroutine_handle<>) { state->BeginNested(std::move(child)); }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        WaitAwaiter await_transform(Wait wait) { return {state, std::move(wait)}; }
        NestedAwaiter await_transform(Routine routine) { return {state, std::move(routine.state)}; }
        template <class T>
        requires std::derived_from<T, AsyncOperation> WaitAwaiter
        await_transform(std::shared_ptr<T> operation) {
            return {state, Wait::For(std::move(operation))};
        }
    };

    Routine() = default;
    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) noexcept = default;

    // Runs the routine on to its next wait, whatever that wait says. True while it still goes on.
    bool Step();
    // Runs it on only if its current wait is over. True while it still goes on.
    bool Poll();
    // Ended, stopped, or empty.
    bool Done() const { return !state || state->Ended(); }
    // What it waits for now (Kind::None before its first step and after its end).
    const Wait& CurrentWait() const;
    explicit operator bool() const { return state != nullptr; }

private:
    friend class RoutineSystem;
    explicit Routine(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    std::shared_ptr<RoutineState> state;
};

}  // namespace engine
