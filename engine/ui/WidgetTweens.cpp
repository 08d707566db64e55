/*
 * Moves values from start to end over time and reports each step through callbacks. WidgetTweens
 * creates tweens through the UISystem and finds them again by scanning its list, while the caller
 * configures the returned tween with chained setters. Advance adds up time, deals with a lost
 * target, pause and delay, and hands the rest to Update, which computes the value and finishes
 * through Complete. Kill can end a tween early. Ending sets flags here and does not take the tween
 * off the list, so code that scans the list has to test for finished tweens.
 */
#include "engine/ui/WidgetTweens.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/ProcessState.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// Used when a tween is asked for while no UI system runs: configured, never advanced.
std::unique_ptr<WidgetTween>& DetachedSlot() {
    static std::unique_ptr<WidgetTween> slot;
    return slot;
}

WidgetTween& Detached() {
    // Each call destroys the previous detached tween, so a reference to one is good only until the
    // next request made without a UI system.
    DetachedSlot() = std::make_unique<WidgetTween>(0, Vector4{}, Vector4{}, 0.0f);
    return *DetachedSlot();
}

// The last detached tween keeps whatever its caller attached (callbacks and their captures).
[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] { DetachedSlot().reset(); });

}  // namespace

// The UI curves are the tween library's, listed in the same order.
static_assert(static_cast<int>(EaseType::BounceInOut) == static_cast<int>(engine::Ease::InOutBounce));

float Ease(EaseType type, float t) {
    // The cast carries the number across unchanged, so a new curve has to be added to both enums
    // at the same position.
    return engine::EaseEvaluate(static_cast<engine::Ease>(type), t);
}

bool ParseEase(const std::string& name, EaseType& out) {
    static const std::map<std::string, EaseType> names = {
        {"Linear", EaseType::Linear},
        {"SineIn", EaseType::SineIn},
        {"SineOut", EaseType::SineOut},
        {"SineInOut", EaseType::SineInOut},
        {"QuadIn", EaseType::QuadIn},
        {"QuadOut", EaseType::QuadOut},
        {"QuadInOut", EaseType::QuadInOut},
        {"CubicIn", EaseType::CubicIn},
        {"CubicOut", EaseType::CubicOut},
        {"CubicInOut", EaseType::CubicInOut},
        {"QuartIn", EaseType::QuartIn},
        {"QuartOut", EaseType::QuartOut},
        {"QuartInOut", EaseType::QuartInOut},
        {"QuintIn", EaseType::QuintIn},
        {"QuintOut", EaseType::QuintOut},
        {"QuintInOut", EaseType::QuintInOut},
        {"ExpoIn", EaseType::ExpoIn},
        {"ExpoOut", EaseType::ExpoOut},
        {"ExpoInOut", EaseType::ExpoInOut},
        {"CircIn", EaseType::CircIn},
        {"CircOut", EaseType::CircOut},
        {"CircInOut", EaseType::CircInOut},
        {"ElasticIn", EaseType::ElasticIn},
        {"ElasticOut", EaseType::ElasticOut},
        {"ElasticInOut", EaseType::ElasticInOut},
        {"BackIn", EaseType::BackIn},
        {"BackOut", EaseType::BackOut},
        {"BackInOut", EaseType::BackInOut},
        {"BounceIn", EaseType::BounceIn},
        {"BounceOut", EaseType::BounceOut},
        {"BounceInOut", EaseType::BounceInOut},
    };
    // The match is exact, including case, and an unknown name leaves `out` untouched, so a caller
    // can preset its default.
    const auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

WidgetTween::WidgetTween(std::uint64_t id, Vector4 start, Vector4 end, float duration)
    : id(id), startValue(start), endValue(end), value(start), duration(duration) {}

WidgetTween& WidgetTween::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}
WidgetTween& WidgetTween::SetDuration(float seconds) {
    duration = seconds;
    return *this;
}
WidgetTween& WidgetTween::SetEase(EaseType type) {
    ease = type;
    return *this;
}
WidgetTween& WidgetTween::SetRepeat(int times, bool yoyoValue) {
    repeat = times;
    yoyo = yoyoValue;
    return *this;
}
WidgetTween& WidgetTween::SetTimeScale(float v) {
    timeScale = v;
    return *this;
}
WidgetTween& WidgetTween::SetRealTime(bool v) {
    ignoreTimeScale = v;
    return *this;
}
WidgetTween& WidgetTween::SetTarget(engine::Object* object) {
    target = object;
    // Remembers that a target was given, because an empty handle alone cannot tell a destroyed
    // target from a tween that never had one. Passing null makes the tween independent again.
    hasTarget = object != nullptr;
    return *this;
}
WidgetTween& WidgetTween::OnStart(std::function<void(WidgetTween&)> callback) {
    onStart = std::move(callback);
    return *this;
}
WidgetTween& WidgetTween::OnUpdate(std::function<void(WidgetTween&)> callback) {
    onUpdate = std::move(callback);
    return *this;
}
WidgetTween& WidgetTween::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
}
WidgetTween& WidgetTween::SetPaused(bool v) {
    paused = v;
    return *this;
}

engine::Object* WidgetTween::GetTarget() const {
    return target.Get();
}

void WidgetTween::Kill(bool complete) {
    if (Finished()) return;
    if (complete && !TargetLost()) {
        // With yoyo an odd repeat count ends on a backward run: one repeat goes forward, then
        // back, and rests at startValue. An endless tween has a negative count and so jumps to
        // endValue.
        const bool reversed = yoyo && repeat > 0 && repeat % 2 == 1;
        value = reversed ? startValue : endValue;
        normalizedTime = 1;
        if (onUpdate) InvokeSafely("tween update", [&] { onUpdate(*this); });
        Complete();
        return;
    }
    killed = true;
}

void WidgetTween::Advance(float scaledDelta, float unscaledDelta) {
    if (Finished()) return;
    // Checked before the pause, so a paused tween also dies with its target.
    if (TargetLost()) {
        killed = true;
        return;
    }
    if (paused) return;
    // The delay is measured in this scaled time too: with a time scale of 2, a delay of 1 is over
    // after half a second.
    elapsed += (ignoreTimeScale ? unscaledDelta : scaledDelta) * timeScale;
    if (elapsed < delay) return;
    if (!started) {
        started = true;
        if (onStart) InvokeSafely("tween start", [&] { onStart(*this); });
        // The start callback may have killed the tween or destroyed its target, in which case no
        // value may be reported.
        if (Finished() || TargetLost()) return;
    }
    // Time beyond the delay is kept: with a delay of 0.5 and 0.6 elapsed, the first update is
    // already at 0.1.
    Update(elapsed - delay);
}

void WidgetTween::Update(float t) {
    // The first run counts as well, so a duration of 0.5 with 2 repeats lasts 1.5. An infinite
    // total is never reached.
    const float total = repeat < 0 ? std::numeric_limits<float>::infinity() : duration * (repeat + 1);
    // A zero duration ends here at once, even with endless repeats, which also keeps the divisions
    // below from dividing by zero.
    if (duration <= 0 || t >= total) {
        const bool reversed = yoyo && repeat > 0 && repeat % 2 == 1;
        value = reversed ? startValue : endValue;
        normalizedTime = 1;
        if (onUpdate) InvokeSafely("tween update", [&] { onUpdate(*this); });
        // If the update callback killed the tween, the completion callback is not called.
        if (!Finished() && !TargetLost()) Complete();
        return;
    }
    const int cycle = static_cast<int>(std::floor(t / duration));
    // Position within the current run: with duration 2 and t 2.5, cycle is 1 and frac 0.25, which
    // yoyo turns into 0.75.
    float frac = (t - cycle * duration) / duration;
    if (yoyo && cycle % 2 == 1) frac = 1 - frac;
    normalizedTime = frac;
    // Easing is applied after the yoyo flip, so a backward run retraces the same curve.
    // normalizedTime keeps the fraction before easing.
    value = startValue + (endValue - startValue) * Ease(ease, frac);
    if (onUpdate) InvokeSafely("tween update", [&] { onUpdate(*this); });
}

void WidgetTween::Complete() {
    // Set before the callback runs, so a Kill from inside it finds the tween finished and returns.
    ended = true;
    if (onComplete) {
        // Moved into a local so that what the callback captured is released when this block ends,
        // not when the tween is destroyed.
        auto callback = std::move(onComplete);
        InvokeSafely("tween completion", callback);
    }
}

WidgetTween& WidgetTweens::To(float start, float end, float duration) {
    // A single float travels in x, where Value() reads it; the unused components stay zero at both
    // ends.
    return To(Vector4(start, 0, 0, 0), Vector4(end, 0, 0, 0), duration);
}
WidgetTween& WidgetTweens::To(Vector2 start, Vector2 end, float duration) {
    return To(Vector4(start, 0, 0), Vector4(end, 0, 0), duration);
}
WidgetTween& WidgetTweens::To(Vector3 start, Vector3 end, float duration) {
    return To(Vector4(start, 0), Vector4(end, 0), duration);
}
// The other overloads and ToColor end up here, so this is the one place that deals with a missing
// UI system.
WidgetTween& WidgetTweens::To(Vector4 start, Vector4 end, float duration) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI tween asked for without a running engine");
        return Detached();
    }
    return system->AddTween(start, end, duration);
}
WidgetTween& WidgetTweens::ToColor(Color start, Color end, float duration) {
    return To(Vector4(start.r, start.g, start.b, start.a), Vector4(end.r, end.g, end.b, end.a), duration);
}
WidgetTween& WidgetTweens::DelayedCall(float delay) {
    // With a duration of zero, the tween completes in the first Advance that reaches the delay.
    return To(0.0f, 0.0f, 0.0f).SetDelay(delay);
}

bool WidgetTweens::IsTweening(const engine::Object* target) {
    return GetTween(target) != nullptr;
}

void WidgetTweens::Kill(const engine::Object* target, bool complete) {
    UISystem* system = UISystem::Get();
    // A null target has to stop here: OwnedBy compares handles by Get(), so null would match the
    // tweens whose target is already gone.
    if (!system || !target) return;
    // Completion callbacks may start tweens; walk by index over the tweens there were.
    const std::size_t n = system->tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        WidgetTween* t = system->tweens[i].get();
        if (t->OwnedBy(target)) t->Kill(complete);
    }
}

void WidgetTweens::Kill(std::uint64_t id, bool complete) {
    UISystem* system = UISystem::Get();
    if (!system) return;
    for (const auto& t : system->tweens)
        if (t->Id() == id) {
            t->Kill(complete);
            // Leaving at once matters, since callbacks run by Kill may add tweens to the list
            // being iterated.
            return;
        }
}

bool WidgetTweens::IsActive(std::uint64_t id) {
    UISystem* system = UISystem::Get();
    if (!system) return false;
    // A paused or still delayed tween counts as active; an id that is not in the list does not.
    for (const auto& t : system->tweens)
        if (t->Id() == id) return !t->Finished() && !t->TargetLost();
    return false;
}

WidgetTween* WidgetTweens::GetTween(const engine::Object* target) {
    UISystem* system = UISystem::Get();
    if (!system || !target) return nullptr;
    for (const auto& t : system->tweens)
        if (!t->Finished() && t->OwnedBy(target)) return t.get();
    return nullptr;
}

}  // namespace engine::ui
