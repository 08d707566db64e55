#pragma once

#include <map>
#include <vector>

#include "engine/physics/ICollisionListener.h"
#include "gameplay/weapons/Weapon.h"

namespace engine {
class Collider;
}

// A blade or ram: the car form hurts on contact at any time (each actor at most once per interval),
// the robot form swings and hurts each actor once inside the swing's hit window.
class MeleeWeapon : public Weapon, public engine::ICollisionListener {
public:
    std::vector<engine::Handle<Actor>> curBeAttackCars;    // hit in the current robot swing
    std::map<std::uint64_t, double> carBeAttackLastTimes;  // actor id -> time of its last car-form hit
    float hurtTimeInterval = 0.2f;
    engine::Handle<engine::Transform> attactStartEftNode;
    engine::Handle<engine::Collider> weaponCollider;

    void Init(CarBase* car, const WeaponItem* cfg, bool isRobot, int levelIndex, int mountIndex) override;
    void Use() override;
    void Update() override;
    void OnTornDown() override;
    void OnContact(engine::Collider* other);
    void Hurt(Actor* target, engine::Collider* other);
    using Weapon::Hurt;

    void OnZoneEnter(engine::Collider* other) override;
    void OnZoneHold(engine::Collider* other) override;
};
