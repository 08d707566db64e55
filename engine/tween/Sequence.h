#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens played one after another (or together) on one timeline. A part must not have started
// and belongs to one sequence only; the sequence's clock, owner and loops govern its parts, and
// destroying a part's owner drops that part alone. Sequences loop by restarting.
class Sequence {
public:
    Sequence() = default;

    // After everything so far.
    Sequence Append(const Tween& tween) const;
    // Together with the part added last.
    Sequence With(const Tween& tween) const;
    // At `seconds` from the sequence's start.
    Sequence At(float seconds, const Tween& tween) const;
    Sequence ThenWait(float seconds) const;
    Sequence ThenCall(std::function<void()> callback) const;
    Sequence CallAt(float seconds, std::function<void()> callback) const;

    // The sequence as a tween: loops, delay, callbacks, kill.
    Tween AsTween() const { return tween; }
    bool IsActive() const { return tween.IsActive(); }

private:
    friend class Tweens;
    explicit Sequence(Tween t) : tween(t) {}
    Tween tween;
};

}  // namespace engine
