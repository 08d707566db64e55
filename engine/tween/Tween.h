#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenDriver.h"

namespace engine {

class Object;

// How a repeated tween goes round again: Again jumps back to the start; Back plays every second
// round backwards (ping-pong); Onward starts each round where the last one ended.
enum class RepeatStyle { Again, Back, Onward };

// The descriptor of one tween or delayed call: its id, and a view of the live tween by that id.
// Every call on a descriptor whose tween has ended (completed, killed or orphaned) does nothing;
// ids are never handed out twice, so a kept descriptor never reaches a later tween.
class Tween {
public:
    Tween() = default;

    std::uint64_t Id() const { return id; }
    // Running or waiting to run.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Setters answer the same descriptor, so they chain.
    Tween SetEase(Ease ease) const;
    // `loops` < 0 repeats for ever; 0 and 1 both play once. For a delayed call, the repeat count.
    Tween Repeat(int loops, RepeatStyle type = RepeatStyle::Again) const;
    // Seconds before the tween starts (taken from the same clock as the tween).
    Tween SetDelay(float seconds) const;
    // Runs on real time, which the game's time scale does not touch.
    Tween SetUnscaled(bool unscaled = true) const;
    // The object whose destruction ends the tween silently and which Tweens::Kill(owner) matches.
    Tween SetOwner(const Object* owner) const;
    Tween OnUpdate(std::function<void()> callback) const;
    // After each loop (each firing of a delayed call).
    Tween OnEachRound(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;

    // Loops still to come, counting the one that runs; -1 when endless, 0 once ended.
    int RepeatCount() const;
    // Sets the loops still to come (a negative count makes it endless; 0 ends it after the running loop).
    void SetRepeatCount(int count) const;
    long long RoundsDone() const;
    float Duration() const;

    // Ends the tween now without any further callback.
    void Kill() const;

    // The current value of a value tween of kind T (T{} for any other tween).
    template <class T>
    T Value() const {
        const auto* driver = dynamic_cast<const ValueDriver<T>*>(Driver());
        return driver ? driver->Current() : T{};
    }
    float FloatValue() const { return Value<float>(); }

private:
    friend class TweenSystem;
    explicit Tween(std::uint64_t id) : id(id) {}
    const TweenDriver* Driver() const;

    std::uint64_t id = 0;
};

}  // namespace engine
