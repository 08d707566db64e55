#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/design_tables/DesignTables.h"

namespace engine {
class SceneObject;
}
class Actor;
class CarBase;
class WeaponTrail;

// Base of every mounted weapon: waits out a cooldown, looks for a target in a cone (player weapons
// ahead at computer cars, computer weapons behind at the player's car), uses itself for a while and
// hurts by contact, projectiles or not at all (armour and boosts).
class Weapon : public engine::Behaviour {
public:
    const WeaponItem* cfg = nullptr;
    const WeaponLevelItem* levelCfg = nullptr;
    bool isRobot = false;
    engine::Handle<CarBase> car;
    engine::Handle<engine::Transform> target;  // the target's aim point; none when idle
    float holdTime = 0;                        // since the last use started
    bool isUse = false;
    engine::Handle<engine::Transform> robotLeftConnect;
    engine::Handle<engine::Transform> robotRightConnect;
    float useHoldTime = 0;  // since the current use started
    engine::Handle<WeaponTrail> weaponTrail;
    bool isHost = false;

    // Gets (or adds) the component of the row's kind on the object and binds it to the car.
    static Weapon* NewWeapon(engine::SceneObject* weaponObj, CarBase* car, bool isRobot,
                             const WeaponItem* cfg, int levelIndex, int mountIndex);

    virtual void Init(CarBase* car, const WeaponItem* cfg, bool isRobot, int levelIndex, int mountIndex);
    virtual void MirrorRobotAllWeapon(bool right);
    virtual void Use();
    virtual void End();
    virtual void Break();
    virtual void SearchTarget();
    void Update() override;
    virtual void Hurt(Actor* target);
    void OnTornDown() override;
    virtual void UpdateLevel() {}

    void StartTrail();
    void StopTrail();

    // The cooldown of the current form (the show car's is 2 s).
    float CoolDown() const;

protected:
    void OnDeactivated() override;
    // The robot form turns toward the target's side and moves every robot weapon to that hand.
    bool FaceTargetSide();
};
