/*
 * Keeps UI timers as entries in the UI system's list. Adding one appends an entry, while removing
 * one only sets its removed flag; no callback runs here and no entry is erased. Without a UI
 * system, adding logs an error and the other calls do nothing or report no timers.
 */
#include "engine/ui/Timers.h"

#include <algorithm>

#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// Returns 0 when no timer could be made. A negative interval becomes 0, and a negative repeat
// becomes 0, which means until removed.
TimerId AddEntry(float interval, int repeat, std::function<void()> callback, engine::Object* owner,
                 bool ignoreTimeScale, bool nextFrame) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI timer asked for without a running engine");
        return 0;
    }
    // Whether an owner was given is stored beside the handle, because a handle whose owner has
    // died looks the same as one that never had an owner.
    UISystem::TimerEntry entry{system->NextId(),
                               std::max(0.0f, interval),
                               0,
                               std::max(0, repeat),
                               0,
                               owner != nullptr,
                               ignoreTimeScale,
                               nextFrame,
                               false,
                               system->frameCount,
                               Handle<engine::Object>(owner),
                               std::move(callback)};
    system->timers.push_back(std::move(entry));
    return system->timers.back().id;
}

}  // namespace

TimerId Timers::Add(float interval, int repeat, std::function<void()> callback, engine::Object* owner,
                    bool ignoreTimeScale) {
    return AddEntry(interval, repeat, std::move(callback), owner, ignoreTimeScale, false);
}

TimerId Timers::CallAfter(float delay, std::function<void()> callback, engine::Object* owner,
                          bool ignoreTimeScale) {
    return AddEntry(delay, 1, std::move(callback), owner, ignoreTimeScale, false);
}

// Uses a zero delay and unscaled time, with the next-frame flag set.
TimerId Timers::CallNextFrame(std::function<void()> callback, engine::Object* owner) {
    return AddEntry(0, 1, std::move(callback), owner, true, true);
}

bool Timers::Exists(TimerId id) {
    UISystem* system = UISystem::Get();
    if (!system) return false;
    return std::any_of(system->timers.begin(), system->timers.end(), [id](const UISystem::TimerEntry& t) {
        // A timer that is flagged as removed or has lost its owner no longer counts, even while
        // its entry is still listed.
        return t.id == id && !t.removed && !(t.hasOwner && !t.owner);
    });
}

// Flagging leaves the entries in place, so a loop over the list is not disturbed. An unknown id
// has no effect.
void Timers::Remove(TimerId id) {
    UISystem* system = UISystem::Get();
    if (!system) return;
    for (auto& t : system->timers)
        if (t.id == id) t.removed = true;
}

// A null owner is ignored rather than matching the timers that have none.
void Timers::RemoveByOwner(const engine::Object* owner) {
    UISystem* system = UISystem::Get();
    if (!system || !owner) return;
    for (auto& t : system->timers)
        if (t.hasOwner && t.owner.Get() == owner) t.removed = true;
}

int Timers::CountByOwner(const engine::Object* owner) {
    UISystem* system = UISystem::Get();
    if (!system || !owner) return 0;
    return static_cast<int>(
        std::count_if(system->timers.begin(), system->timers.end(),
                      [owner](const auto& t) { return !t.removed && t.hasOwner && t.owner.Get() == owner; }));
}

}  // namespace engine::ui
