#pragma once

#include <functional>
#include <memory>

#include "engine/routine/AsyncOperation.h"

namespace engine {

struct RoutineState;

// What a suspended routine waits for. A wait is never over in the frame the routine began it, so
// every wait lasts at least until the next frame's resume pass.
class Wait {
public:
    enum class Kind { None, NextFrame, Seconds, RealSeconds, Condition, Async, Routine };

    Wait() = default;
    static Wait NextFrame();
    // Seconds of game time (frozen while the time scale is 0); 0 or less waits one frame.
    static Wait Seconds(float seconds);
    // Seconds of real time, which the time scale does not touch.
    static Wait RealSeconds(float seconds);
    // Until `condition` holds, asked once per frame.
    static Wait Until(std::function<bool()> condition);
    // Until the operation is done (none counts as done).
    static Wait For(std::shared_ptr<const AsyncOperation> operation);

    Kind GetKind() const { return kind; }
    float GetSeconds() const { return seconds; }
    const std::shared_ptr<const AsyncOperation>& Operation() const { return operation; }

private:
    friend class Routine;
    friend struct RoutineState;

    // Notes the frame and clock at which a routine begins the wait.
    void Begin();
    // Whether it has run out; a nested routine is moved on first.
    bool Over();

    Kind kind = Kind::None;
    float seconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<const AsyncOperation> operation;
    std::shared_ptr<RoutineState> routine;
    long beganFrame = 0;
    float deadline = 0;
};

}  // namespace engine
