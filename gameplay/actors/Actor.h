#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "foundation/events/HandlerList.h"

// Why an actor died, as passed to Actor::Death.
class ActorDeathReason {
public:
    ActorDeathReason() = delete;

    static constexpr int HitPointsUsedUp = 1;  // also a lost board battle
    static constexpr int DeadlyProp = 2;       // touched a deadly road prop
};

// Base of every combatant on the road (cars and the boss): what weapons, projectiles, props, the
// level runtime and the bars read from any of them without knowing its kind. The base operations
// are the neutral behaviour; the kinds replace them.
class Actor : public engine::Behaviour {
public:
    bool dead = false;  // never cleared
    bool isRobot = false;
    bool isHost = false;   // the player's car; gates every player-only event and effect
    bool joinRank = true;  // counts when the other actors' ranks are computed
    engine::Handle<engine::RigidBody> rigbody;
    HandlerList<> onRank = HandlerList<>::WithIdleHandler();  // every rank assignment
    HandlerList<> onCarInit = HandlerList<>::WithIdleHandler();
    HandlerList<float> onGetHurt = HandlerList<float>::WithIdleHandler();  // the damage
    HandlerList<> onCarDead = HandlerList<>::WithIdleHandler();

protected:
    engine::Handle<engine::Transform> _bulletHitPoint;  // from the object template when it has one
    // Stores of the hp, maxHP and energy properties.
    float hpValue = 0;
    float maxHPValue = 0;
    float energyValue = 0;
    int _rank = 1;  // 1-based race position

public:
    // Where weapons aim and the hp bar hangs: the template's point, else the actor's own transform.
    engine::Transform* bulletHitPoint() const;
    void bulletHitPoint(engine::Transform* value) { _bulletHitPoint = value; }

    int rank() const { return _rank; }
    // Invokes onRank on every assignment; the host also reports a changed rank on the event bus.
    void rank(int value);

    virtual float hp() const { return hpValue; }
    virtual void hp(float value) { hpValue = value; }
    virtual float maxHP() const { return maxHPValue; }
    virtual void maxHP(float value) { maxHPValue = value; }
    virtual float energy() const { return energyValue; }
    virtual void energy(float value) { energyValue = value; }
    virtual bool IsDead() const { return dead; }
    // Damage after the attacker's checks; the actor decides whether it dies.
    virtual void SubHP(float value) { (void)value; }
    // False while the actor is shielded from damage.
    virtual bool CanSubHp() const { return true; }
    // Cancels every tween and timer of the actor's object and marks it dead; a reason of
    // ActorDeathReason. Not guarded against a second call.
    virtual void Death(int reason);
    virtual void Play() {}
    virtual void Stop(bool keepVel) { (void)keepVel; }

    // "_bulletHitPoint": a reference to a transform of the template.
    void ReadFields(const engine::FieldReader& fields) override;
};
