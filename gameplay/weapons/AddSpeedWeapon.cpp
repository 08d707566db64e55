#include "gameplay/weapons/AddSpeedWeapon.h"

#include "gameplay/cars/CarBase.h"

void AddSpeedWeapon::Init(CarBase* owner, const WeaponItem* row, bool robot, int levelIndex, int mountIndex) {
    Weapon::Init(owner, row, robot, levelIndex, mountIndex);
    // Set, not added: a second boost of the kind replaces the first.
    if (owner && levelCfg) owner->weaponAddRpm = levelCfg->effectValue();
}
