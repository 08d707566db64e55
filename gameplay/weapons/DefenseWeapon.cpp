#include "gameplay/weapons/DefenseWeapon.h"

#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/cars/CarBase.h"

void DefenseWeapon::Init(CarBase* owner, const WeaponItem* row, bool robot, int levelIndex, int mountIndex) {
    Weapon::Init(owner, row, robot, levelIndex, mountIndex);
    SceneObjectExtension::SetLayer(GetSceneObject(), "DefenseWeapon", true);
    // The robot copy adds nothing, so the bonus counts once.
    if (!robot && owner && levelCfg) owner->AddMaxHP(static_cast<int>(levelCfg->effectValue()));
}
