#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine::ui {

enum class EaseType {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The eased fraction of a normalized time in [0, 1].
float Ease(EaseType type, float t);
// Package names ("QuadOut", "Linear", ...); false for an unknown name.
bool ParseEase(const std::string& name, EaseType& out);

// One running UI tween: a value from start to end over a duration, eased, with optional delay,
// repeats and yoyo. Owned by the UI system; a reference stays valid until the frame after it ends.
class WidgetTween {
public:
    std::uint64_t Id() const { return id; }

    WidgetTween& SetDelay(float seconds);
    WidgetTween& SetDuration(float seconds);
    WidgetTween& SetEase(EaseType type);
    // `times` extra runs (-1 for ever); yoyo runs every other one backwards.
    WidgetTween& SetRepeat(int times, bool yoyo = false);
    WidgetTween& SetTimeScale(float value);
    WidgetTween& SetRealTime(bool value);
    // The tween dies with its target, without a last call.
    WidgetTween& SetTarget(engine::Object* target);
    WidgetTween& OnStart(std::function<void(WidgetTween&)> callback);
    WidgetTween& OnUpdate(std::function<void(WidgetTween&)> callback);
    WidgetTween& OnComplete(std::function<void()> callback);
    WidgetTween& SetPaused(bool value);

    // Stops; with `complete` it jumps to the end, calls the update and the completion first.
    void Kill(bool complete = false);

    float Value() const { return value.x; }
    Vector2 Value2() const { return {value.x, value.y}; }
    Vector4 Value4() const { return value; }
    Vector4 StartValue() const { return startValue; }
    Vector4 EndValue() const { return endValue; }
    float NormalizedTime() const { return normalizedTime; }
    bool IsCompleted() const { return ended; }
    bool IsKilled() const { return killed; }
    bool IsPaused() const { return paused; }
    engine::Object* GetTarget() const;

    // Internal.
    WidgetTween(std::uint64_t id, Vector4 start, Vector4 end, float duration);
    void Advance(float scaledDelta, float unscaledDelta);
    bool Finished() const { return killed || ended; }
    bool OwnedBy(const engine::Object* object) const { return hasTarget && target.Get() == object; }
    bool TargetLost() const { return hasTarget && !target.Get(); }

private:
    void Update(float elapsedInTween);
    void Complete();

    std::uint64_t id;
    Vector4 startValue, endValue, value;
    float duration;
    float delay = 0;
    float elapsed = 0;
    float timeScale = 1;
    float normalizedTime = 0;
    int repeat = 0;
    bool yoyo = false;
    bool ignoreTimeScale = false;
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool ended = false;
    bool hasTarget = false;
    EaseType ease = EaseType::QuadOut;
    Handle<engine::Object> target;
    std::function<void(WidgetTween&)> onStart, onUpdate;
    std::function<void()> onComplete;
};

// Starts and stops UI tweens. Every tween advances once a frame in the UI system.
class WidgetTweens {
public:
    static WidgetTween& To(float start, float end, float duration);
    static WidgetTween& To(Vector2 start, Vector2 end, float duration);
    static WidgetTween& To(Vector3 start, Vector3 end, float duration);
    static WidgetTween& To(Vector4 start, Vector4 end, float duration);
    static WidgetTween& ToColor(Color start, Color end, float duration);
    // A tween with no value that completes after `delay` seconds.
    static WidgetTween& DelayedCall(float delay);

    static bool IsTweening(const engine::Object* target);
    static void Kill(const engine::Object* target, bool complete = false);
    static void Kill(std::uint64_t id, bool complete = false);
    static bool IsActive(std::uint64_t id);
    // The first live tween of the target, or none.
    static WidgetTween* GetTween(const engine::Object* target);
};

}  // namespace engine::ui
