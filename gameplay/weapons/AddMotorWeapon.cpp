#include "gameplay/weapons/AddMotorWeapon.h"

#include "gameplay/cars/CarBase.h"

void AddMotorWeapon::Init(CarBase* owner, const WeaponItem* row, bool robot, int levelIndex, int mountIndex) {
    Weapon::Init(owner, row, robot, levelIndex, mountIndex);
    // Set, not added: a second boost of the kind replaces the first.
    if (owner && levelCfg) owner->weaponAddMotor = levelCfg->effectValue();
}
