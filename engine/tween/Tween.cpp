/*
 * Every call looks up the live record by id and reads or writes it directly, so a handle costs
 * nothing to copy and all copies act on the same tween. When the lookup finds nothing, setters do
 * nothing and getters answer zero or null.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

bool Tween::IsActive() const {
    const auto* c = TweenSystem::FindCurrent(id);
    // A sequence part that has played out is still found, because it may be replayed, but it is
    // not active.
    return c && !c->finished;
}

Tween Tween::SetEase(Ease ease) const {
    if (auto* c = TweenSystem::FindCurrent(id)) c->ease = ease;
    return *this;
}

Tween Tween::Repeat(int loops, RepeatStyle type) const {
    auto* c = TweenSystem::FindCurrent(id);
    if (!c) return *this;
    // Joining a sequence fixes the part's length from its loops, so a later change would no longer
    // fit the timeline.
    if (c->started || c->parent) {
        Log::Warning("Loops of a tween are set before it starts or joins a sequence");
        return *this;
    }
    if (c->sequence && type != RepeatStyle::Again) {
        Log::Warning("A sequence loops by restarting only");
        type = RepeatStyle::Again;
    }
    c->remaining = loops < 0 ? -1 : std::max(1, loops);
    c->repeatStyle = type;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    auto* c = TweenSystem::FindCurrent(id);
    // Zero, negative and NaN all fail the comparison and mean no delay.
    if (c && !c->started && !c->parent) c->delay = seconds > 0 ? seconds : 0.0;
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (auto* c = TweenSystem::FindCurrent(id)) c->unscaled = unscaled;
    return *this;
}

Tween Tween::SetOwner(const Object* owner) const {
    auto* c = TweenSystem::FindCurrent(id);
    if (!c) return *this;
    if (owner && !Object::IsAlive(owner)) {
        Kill();  // a destroyed owner: the tween never runs
        return *this;
    }
    c->owner = owner ? TweenSystem::OwnerOf(owner)->Life() : nullptr;
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (auto* c = TweenSystem::FindCurrent(id)) c->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnEachRound(std::function<void()> callback) const {
    if (auto* c = TweenSystem::FindCurrent(id)) c->onStepComplete = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (auto* c = TweenSystem::FindCurrent(id)) c->onComplete = std::move(callback);
    return *this;
}

int Tween::RepeatCount() const {
    const auto* c = TweenSystem::FindCurrent(id);
    if (!c) return 0;
    // The count is kept as a long long and is capped here; -1 for endless passes through.
    return c->remaining > INT_MAX ? INT_MAX : static_cast<int>(c->remaining);
}

void Tween::SetRepeatCount(int count) const {
    // Advance tests this count after the step callback, so a count set inside that callback is the
    // number of further loops.
    if (auto* c = TweenSystem::FindCurrent(id)) c->remaining = count < 0 ? -1 : count;
}

long long Tween::RoundsDone() const {
    const auto* c = TweenSystem::FindCurrent(id);
    return c ? c->completed : 0;
}

float Tween::Duration() const {
    const auto* c = TweenSystem::FindCurrent(id);
    return c ? static_cast<float>(c->duration) : 0.0f;
}

void Tween::Kill() const {
    if (TweenSystem* system = TweenSystem::Current()) system->Kill(id);
}

const TweenDriver* Tween::Driver() const {
    const auto* c = TweenSystem::FindCurrent(id);
    return c ? c->driver.get() : nullptr;
}

}  // namespace engine
