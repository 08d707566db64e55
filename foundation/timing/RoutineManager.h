#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineSystem.h"

// The one runner of tracked routines, on its own persistent scene object. Each routine runs
// wrapped in a task under a 64-bit id, through which it can be paused, resumed and removed.
class RoutineManager final : public engine::Behaviour {
public:
    struct RoutineTask {
        std::int64_t Id = 0;
        bool Running = false;
        bool Paused = false;
        engine::RoutineHandle routine;  // the wrapper the engine steps
    };

    // Task table by the decimal text of the id; made new, empty, whenever a runner wakes.
    static std::unordered_map<std::string, std::shared_ptr<RoutineTask>> mRoutines;

    // The runner, made with its persistent object on first access.
    static RoutineManager* Singleton();

    // Starts the routine (it runs to its first wait inside this call) and answers its id, or -1
    // when the runner's object is inactive (the routine then never runs).
    std::int64_t AddRoutine(engine::Routine routine);
    // An unknown id does nothing.
    void RemoveRoutine(std::int64_t id);
    // Takes effect at the task's next step; an unknown id logs an error.
    void PauseRoutine(std::int64_t id);
    void ResumeRoutine(std::int64_t id);
    // `callback` after `delayedTime` seconds of game time (0: next frame; negative: at once,
    // inside this call), as a tracked routine.
    std::int64_t DelayedCall(float delayedTime, std::function<void()> callback);

protected:
    void Wake() override;
    void OnTornDown() override;

private:
    static engine::Routine RunTask(std::shared_ptr<RoutineTask> task, engine::Routine inner);
    static engine::Routine Delayed(float delayedTime, std::function<void()> callback);
    static void Forget(const RoutineTask& task);
    // The task of a live id; logs the error line for any other.
    static RoutineTask* FindTask(std::int64_t id);

    static engine::Handle<RoutineManager> instance;
    static const bool resetRegistered;
};
