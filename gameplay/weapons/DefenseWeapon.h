#pragma once

#include "gameplay/weapons/Weapon.h"

// Armour: adds its hit points to the car once (car form) and never uses itself.
class DefenseWeapon : public Weapon {
public:
    void Init(CarBase* car, const WeaponItem* cfg, bool isRobot, int levelIndex, int mountIndex) override;
};
