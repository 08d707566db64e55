#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {
class Object;
}

// Timer calls over the tween library. Each timer belongs to an object (a scene object or a UI
// object) and dies with it, without a last call; a none or destroyed owner gives no timer (an
// inactive descriptor). Timers count the game's scaled time, so they stand still while the time
// scale is 0.
class TweenTimers {
public:
    // Answers whether the loop goes on.
    using LoopCallAction = std::function<bool()>;

    // `onUpdate` every `timeInterval` seconds until it answers false or the owner's timers are
    // cancelled; with `firstCall`, also once at once, inside this call.
    static engine::Tween loopCall(const engine::Object* obj, float timeInterval, LoopCallAction onUpdate,
                                  bool firstCall);
    // `call` every `interval` seconds, `callCount` times in all (with `firstCall`, the first of them
    // at once); a delayed call always fires at least once.
    static engine::Tween repeatCall(const engine::Object* obj, float interval, int callCount,
                                    std::function<void()> call, bool firstCall);
    // `call` once, at the tween library's next update.
    static void waitForNextFrameCall(const engine::Object* holder, std::function<void()> call);
    static engine::Tween delayedCall(const engine::Object* obj, float delayTime,
                                     std::function<void()> callback);
    // Cancels every tween and timer the object owns.
    static void cancel(const engine::Object* obj);
    // A float value tween from `from` to `to`; read its value with Tween::FloatValue in OnUpdate.
    static engine::Tween value(const engine::Object* obj, float from, float to, float time);
};
