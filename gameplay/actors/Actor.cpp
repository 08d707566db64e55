#include "gameplay/actors/Actor.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/timing/TweenTimers.h"

engine::Transform* Actor::bulletHitPoint() const {
    if (engine::Transform* point = _bulletHitPoint.Get()) return point;
    return GetTransform();
}

void Actor::rank(int value) {
    const int previous = _rank;
    _rank = value;
    // Nearly every frame the rank stays: nothing is reported after the handlers, so there is no
    // need to know whether they destroyed the actor.
    if (value == previous) {
        onRank();
        return;
    }
    const engine::Handle<Actor> self(this);
    onRank();
    if (!self) return;  // a subscriber destroyed the actor
    if (isHost && value != previous) EventDispatcher::Singleton().DispatchEvent(EventID::HostRankChange);
}

void Actor::Death(int reason) {
    (void)reason;
    TweenTimers::cancel(GetSceneObject());
    dead = true;
}

void Actor::ReadFields(const engine::FieldReader& fields) {
    fields.ReadRef("_bulletHitPoint", _bulletHitPoint);
}
