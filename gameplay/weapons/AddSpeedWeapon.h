#pragma once

#include "gameplay/weapons/Weapon.h"

// A boost on the car object itself: sets the car's extra speed limits; never searches, uses or hurts.
class AddSpeedWeapon : public Weapon {
public:
    void Init(CarBase* car, const WeaponItem* cfg, bool isRobot, int levelIndex, int mountIndex) override;
    void Update() override {}
};
