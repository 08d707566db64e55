#include "foundation/timing/TweenTimers.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace {

// Large enough never to run out in a session; the loop tops it up before it can.
constexpr int kLoopRepeats = 2147483646;

// A loop timer's parts: the caller's action and the descriptor, dropped together when it ends.
struct LoopTimer {
    TweenTimers::LoopCallAction onUpdate;
    engine::Tween timer;
};

void LoopStep(const std::shared_ptr<LoopTimer>& loop) {
    if (!loop->onUpdate) return;
    if (loop->onUpdate()) {
        if (loop->timer.RepeatCount() <= 1) loop->timer.SetRepeatCount(kLoopRepeats);
        return;
    }
    loop->timer.Kill();
    loop->onUpdate = nullptr;
    loop->timer = {};
}

}  // namespace

engine::Tween TweenTimers::loopCall(const engine::Object* obj, float timeInterval, LoopCallAction onUpdate,
                                    bool firstCall) {
    if (!engine::Object::IsAlive(obj)) return {};
    if (!onUpdate) {
        engine::Log::Warning("TweenTimers::loopCall without an action starts no timer");
        return {};
    }
    auto loop = std::make_shared<LoopTimer>();
    loop->onUpdate = std::move(onUpdate);
    // The step holds the loop, the loop only the timer's id: no cycle keeps either alive.
    loop->timer =
        engine::Tweens::DelayedCall(obj, timeInterval, [loop] { LoopStep(loop); }).Repeat(kLoopRepeats);
    const engine::Tween timer = loop->timer;
    if (firstCall) LoopStep(loop);
    return timer;
}

engine::Tween TweenTimers::repeatCall(const engine::Object* obj, float interval, int callCount,
                                      std::function<void()> call, bool firstCall) {
    if (!engine::Object::IsAlive(obj)) return {};
    int repeats = callCount;
    if (firstCall) {
        if (call) call();
        --repeats;
    }
    // A negative count would mean "for ever" to the tween library; the timer fires once instead.
    repeats = std::max(0, repeats);
    return engine::Tweens::DelayedCall(obj, interval, std::move(call)).Repeat(repeats);
}

void TweenTimers::waitForNextFrameCall(const engine::Object* holder, std::function<void()> call) {
    if (!engine::Object::IsAlive(holder)) return;
    // A ping-pong value tween that never ends by itself, counting one frame down.
    auto framesLeft = std::make_shared<int>(1);
    const engine::Tween countdown =
        engine::Tweens::Float(holder, 0.0f, 2147483648.0f, 100000.0f).Repeat(-1, engine::RepeatStyle::Back);
    const std::uint64_t id = countdown.Id();
    countdown.OnUpdate([framesLeft, id, call = std::move(call)] {
        if (--*framesLeft > 0) return;
        if (call) call();
        engine::Tweens::Kill(id);
    });
}

engine::Tween TweenTimers::delayedCall(const engine::Object* obj, float delayTime,
                                       std::function<void()> callback) {
    if (!engine::Object::IsAlive(obj)) return {};
    return engine::Tweens::DelayedCall(obj, delayTime, std::move(callback));
}

void TweenTimers::cancel(const engine::Object* obj) {
    if (engine::Object::IsAlive(obj)) engine::Tweens::Kill(obj);
}

engine::Tween TweenTimers::value(const engine::Object* obj, float from, float to, float time) {
    if (!engine::Object::IsAlive(obj)) return {};
    return engine::Tweens::Float(obj, from, to, time);
}
