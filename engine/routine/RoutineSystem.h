#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

namespace engine {

// A started routine, held weakly: reads as not running once the routine has ended or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    // Ends the routine; its locals are destroyed at once (or, when it stops itself, at its next wait).
    void Stop() const;
    // What it waits for now.
    Wait::Kind CurrentWaitKind() const;

private:
    friend class RoutineSystem;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    std::weak_ptr<RoutineState> state;
};

// Runs the routines started on behaviours. A routine runs to its first wait inside Start; after
// that, once a frame after the Update pass, every routine whose wait is over runs on to its next
// wait. A routine ends with its body, when stopped, or when its owner is destroyed or its owner's
// scene object is deactivated (disabling the behaviour alone does not stop it).
class RoutineSystem final : public EngineSystem {
public:
    // The running engine's routine system, added on first use.
    static RoutineSystem& Get();
    static RoutineSystem* Current();

    // Starts `routine` on `owner` (none: a routine that only ends by itself or by its handle).
    // An owner that is destroyed or whose object is inactive gets an error line and no routine.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    // Stops every routine started on `owner`; answers how many.
    int StopAll(const Behaviour* owner);
    int RunningCount() const;

    // One resume pass; the engine runs it each frame.
    void ResumeAll();

    // After the Update pass and after the services that finish async operations in Frame.
    FramePhase Phase() const override { return FramePhase::Routines; }
    void Frame(float deltaTime) override;
    void Shutdown() override;

private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        Handle<Behaviour> owner;
        bool owned = false;
    };
    void Compact();

    std::vector<Entry> entries;
    int iterating = 0;
};

}  // namespace engine
