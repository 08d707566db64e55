#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class Actor;

// Base of the small parts that ride on a combatant and react to its notifications (hit-point bar,
// rank number, diamond burst).
class CarProps : public engine::Behaviour {
public:
    engine::Handle<Actor> car;  // the combatant this part rides on

    virtual void OnCarInit() {}
    virtual void OnGetHurt(float damage) { (void)damage; }
    virtual void OnDead() {}
    virtual void OnRank() {}

protected:
    void Start() override;
};
