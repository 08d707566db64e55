// Mounting, mirroring and removing the weapons of a car.
#include <string>

#include "engine/core/Log.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/weapons/Weapon.h"

namespace {
const ConfigsManager& Tables() {
    return ConfigsManager::Instance();
}
}  // namespace

// Equips both forms of the car: a list of copies on the body's mounts and a single copy on the
// robot. Each form has its own map keyed by cfgId, so a mounted model weapon is left as it is when
// the same id comes again, even with another level.
void CarBase::AddWeapon(int cfgId, int level) {
    if (cfgId == 0) return;
    const WeaponItem* row = Tables().WeaponSet.GetItem(cfgId);
    if (!row) {
        engine::Log::Error("不能发现武器配置," + std::to_string(cfgId));
        return;
    }
    // Callers count levels from 1, while NewWeapon receives an index from 0: level 1 is passed as
    // 0.
    const int levelIndex = level - 1;
    // These two types get no model: the weapon is created on the car's own scene object, and
    // robotWeapons receives no entry.
    if (row->type() == WeaponType::AddSpeed || row->type() == WeaponType::AddMotor) {
        std::vector<engine::Handle<Weapon>> list;
        if (Weapon* w = Weapon::NewWeapon(GetSceneObject(), this, false, row, levelIndex, 0))
            list.push_back(w);
        carWeapons[cfgId] = std::move(list);
        return;
    }
    if (!carWeapons.contains(cfgId)) {
        std::vector<engine::Handle<Weapon>> list;
        const auto& mounts = row->carConnectPoints();
        for (std::size_t i = 0; i < mounts.size(); ++i) {
            engine::SceneObject* mount =
                ResHelper::FindObjectByNameInAllChildren(carTruck->GetSceneObject(), mounts[i]);
            // Skipped mounts don't shift the numbering, because i is passed on: with the second of
            // three missing, the weapons get 0 and 2.
            if (!mount) continue;
            engine::SceneObject* copy = ResHelper::Instantiate(row->inCarTemplatePath());
            if (!copy) continue;
            copy->GetTransform()->SetParent(mount->GetTransform(), false);
            copy->GetTransform()->SetLocalPosition({0, 0, 0});
            copy->GetTransform()->SetLocalRotation(engine::Quat::identity);
            if (Weapon* w = Weapon::NewWeapon(copy, this, false, row, levelIndex, static_cast<int>(i)))
                list.push_back(w);
        }
        carWeapons[cfgId] = std::move(list);
    }
    if (!robotWeapons.contains(cfgId)) {
        // The robot carries one copy; the right point is used only when the row names no left one.
        const std::string& name = row->robotLeftConnectPoint().empty() ? row->robotRightConnectPoint()
                                                                       : row->robotLeftConnectPoint();
        engine::SceneObject* mount =
            ResHelper::FindObjectByNameInAllChildren(robotTruck->GetSceneObject(), name);
        if (!mount) {
            engine::Log::Error("机甲挂载点为空," + name);
            // The car half stays mounted here, and a later call with this id tries the robot half
            // again.
            return;
        }
        engine::SceneObject* copy = ResHelper::Instantiate(row->inRobotTemplatePath());
        if (!copy) return;
        copy->GetTransform()->SetParent(mount->GetTransform(), false);
        copy->GetTransform()->SetLocalPosition({0, 0, 0});
        copy->GetTransform()->SetLocalRotation(engine::Quat::identity);
        robotWeapons[cfgId] = Weapon::NewWeapon(copy, this, true, row, levelIndex, 0);
    }
}

void CarBase::DestroyWeapons() {
    // Entries here can be null, since AddWeapon stores the result of NewWeapon unchecked, whereas
    // the car lists only take weapons that exist.
    for (auto& [id, weapon] : robotWeapons)
        if (weapon) engine::Object::Destroy(weapon.Get());
    for (auto& [id, list] : carWeapons)
        for (auto& weapon : list)
            if (weapon) engine::Object::Destroy(weapon.Get());
}

void CarBase::MirrorRobotAllWeapon(bool right) {
    for (auto& [id, weapon] : robotWeapons)
        if (weapon) weapon->MirrorRobotAllWeapon(right);
}
