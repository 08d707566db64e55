/*
 * Builds a timeline by passing each chained call, with the ids of the sequence and the new part,
 * to the running engine's tween system, which holds the timeline. With no system the call changes
 * nothing, and the same handle comes back either way.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

TweenSystem* System() {
    return TweenSystem::Current();
}

}  // namespace

Sequence Sequence::Append(const Tween& part) const {
    if (TweenSystem* s = System()) s->SequenceAdd(tween.Id(), TweenSystem::Place::End, 0, part.Id());
    return *this;
}

Sequence Sequence::With(const Tween& part) const {
    if (TweenSystem* s = System()) s->SequenceAdd(tween.Id(), TweenSystem::Place::WithLast, 0, part.Id());
    return *this;
}

Sequence Sequence::At(float seconds, const Tween& part) const {
    if (TweenSystem* s = System()) s->SequenceAdd(tween.Id(), TweenSystem::Place::At, seconds, part.Id());
    return *this;
}

Sequence Sequence::ThenWait(float seconds) const {
    // The wait becomes the last start, so a With right after it begins together with the wait,
    // while Append begins after it.
    if (TweenSystem* s = System()) s->SequenceAddWait(tween.Id(), seconds);
    return *this;
}

Sequence Sequence::ThenCall(std::function<void()> callback) const {
    if (TweenSystem* s = System())
        s->SequenceAddCallback(tween.Id(), TweenSystem::Place::End, 0, std::move(callback));
    return *this;
}

Sequence Sequence::CallAt(float seconds, std::function<void()> callback) const {
    if (TweenSystem* s = System())
        s->SequenceAddCallback(tween.Id(), TweenSystem::Place::At, seconds, std::move(callback));
    return *this;
}

}  // namespace engine
