#pragma once

#include <vector>

#include "gameplay/weapons/Weapon.h"

// A gun, launcher or beam: each use fires a salvo of projectiles on their delays at the target,
// turning the car-form turret toward it and aiming the robot's arm with inverse kinematics.
class RemoteWeapon : public Weapon {
public:
    std::vector<engine::Handle<engine::Transform>> bulletFireNodes;  // node i serves bullet i
    engine::Handle<engine::Transform> rotateObjTrans;                // car-form turret, or none
    bool targetIsLeft = true;
    engine::Vector3 lastFireDir{0, 0, 0};  // kept for shots that leave after the target is gone

    void Init(CarBase* car, const WeaponItem* cfg, bool isRobot, int levelIndex, int mountIndex) override;
    void Use() override;
    void End() override;
    void Break() override;
    void Update() override;

    void fireBullet(int bulletId, float angleOffset, int index);
    engine::Vector3 GetAimTargetDir(const engine::Transform* reference) const;
    void LookAtTarget(bool smooth);
    void OnAnimatorIK(int layerIndex);

private:
    void Launch(int bulletId, float angleOffset, int index);
    void RemoveIkRelay();
};
