#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace engine::ui {

using TimerId = std::uint64_t;

// Timers of the UI, run once a frame by the UI system. A timer with an owner dies with it
// without a last call. A timer added during a frame runs at the earliest on the next one.
class Timers {
public:
    // Calls `callback` every `interval` seconds, `repeat` times (0 = until removed); the first
    // call comes after one interval.
    static TimerId Add(float interval, int repeat, std::function<void()> callback,
                       engine::Object* owner = nullptr, bool ignoreTimeScale = false);
    static TimerId CallAfter(float delay, std::function<void()> callback, engine::Object* owner = nullptr,
                             bool ignoreTimeScale = false);
    // Runs on the next frame whatever its length.
    static TimerId CallNextFrame(std::function<void()> callback, engine::Object* owner = nullptr);
    static bool Exists(TimerId id);
    static void Remove(TimerId id);
    static void RemoveByOwner(const engine::Object* owner);
    static int CountByOwner(const engine::Object* owner);
};

}  // namespace engine::ui
