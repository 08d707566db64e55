#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {

class Panel;
class Widget;
struct TransitionDesc;
struct TransitionItemDesc;

// A named timeline of a component: timed sets and tweens on its children. Runs in the UI system's
// frame, in scaled time unless told to ignore the engine's time scale.
class Transition {
public:
    Transition(Panel* owner, const TransitionDesc& desc);  // keeps its own copy
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    const std::string& GetName() const;
    Panel* GetOwner() const { return owner; }

    // Plays `times` times (-1 for ever) after `delay` seconds; `onComplete` runs once at the end
    // (never for an endless play, nor after Stop without processCallback).
    void Play(std::function<void()> onComplete = {});
    void Play(int times, float delay, std::function<void()> onComplete = {});
    // With `setToComplete`, every item jumps to its end value; `processCallback` runs the
    // completion callback.
    void Stop(bool setToComplete = true, bool processCallback = false);
    void SetPaused(bool value);
    bool IsPaused() const { return paused; }
    bool IsPlaying() const { return playing; }
    void SetTimeScale(float value) { timeScale = value; }
    float GetTimeScale() const { return timeScale; }
    void SetRealTime(bool value) { ignoreTimeScale = value; }
    bool UsesRealTime() const { return ignoreTimeScale; }
    // Length of one play in seconds.
    float GetTotalDuration() const { return totalDuration; }

    // Internal: advanced by the UI system while playing.
    void Advance(float scaledDelta, float unscaledDelta);
    // Internal: the owner joined or left the stage (auto-play starts and stops with it).
    void OwnerAttached();
    void OwnerDetached();

private:
    struct ItemState {
        const TransitionItemDesc* desc;
        Handle<Widget> target;
        bool done = false;
        bool started = false;
    };
    void ResolveTargets();
    void StartLoop();
    void ApplyUpTo(float t);
    void ApplyItem(ItemState& item, float t);
    void Finish();
    void Unregister();

    Panel* owner;
    std::unique_ptr<TransitionDesc> desc;
    std::vector<ItemState> items;
    float totalDuration = 0;
    float timeScale = 1;
    float elapsed = 0;
    float loopStart = 0;  // play time at which the running loop began
    float delay = 0;
    int remainingTimes = 0;
    bool playing = false;
    bool paused = false;
    bool ignoreTimeScale = false;
    bool registered = false;
    std::function<void()> onComplete;
};

}  // namespace engine::ui
