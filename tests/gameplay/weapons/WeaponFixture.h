#pragma once

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/weapons/Weapon.h"
#include "gameplay/weapons/WeaponsComponents.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace weapons_test {

// A combatant that only counts what it takes: a box body on the car layer with 100 hit points.
class Dummy : public Actor {
public:
    int hits = 0;
    float taken = 0;
    bool shielded = false;
    void SubHP(float value) override {
        ++hits;
        taken += value;
        hpValue -= value;
        if (hpValue <= 0.001f) dead = true;
    }
    bool CanSubHp() const override { return !shielded; }
};

// Real cars on the fixture's road, their own weapons taken off, and stand-in targets.
class WeaponFixture : public cars_test::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        RegisterWeaponsComponents();
        Road();
    }

    // Takes the weapons the car was built with off it, so a case mounts only its own.
    static void Disarm(CarBase* car) {
        for (auto& [id, list] : car->carWeapons)
            for (auto& w : list)
                if (w) engine::Object::DestroyAtOnce(w.Get());
        for (auto& [id, w] : car->robotWeapons)
            if (w) engine::Object::DestroyAtOnce(w.Get());
        car->carWeapons.clear();
        car->robotWeapons.clear();
    }

    Dummy* Target(const engine::Vector3& at, bool isHost = false, float hp = 100) {
        engine::SceneObject* go = engine::SceneObject::Create("dummy", runtime->GetTransform());
        go->SetLayer(10);
        go->GetTransform()->SetPosition(at);
        auto* body = go->AddComponent<engine::RigidBody>();
        body->SetKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 4});
        Dummy* d = go->AddComponent<Dummy>();
        d->isHost = isHost;
        d->hp(hp);
        d->maxHP(hp);
        runtime->AddCar(d);
        return d;
    }

    // A weapon of `weaponId` mounted on the car as the car build does it (car form).
    Weapon* Mount(CarBase* car, int weaponId, bool robot = false) {
        const WeaponItem* row = ConfigsManager::Instance().WeaponSet.GetItem(weaponId);
        if (!row) return nullptr;
        const bool passive = row->type() == WeaponType::AddSpeed || row->type() == WeaponType::AddMotor;
        engine::SceneObject* obj = car->GetSceneObject();
        if (!passive) {
            obj = ResHelper::Instantiate(robot ? row->inRobotTemplatePath() : row->inCarTemplatePath());
            if (!obj) return nullptr;
            engine::Transform* parent = robot ? car->robotTruck.Get() : car->carTruck.Get();
            obj->GetTransform()->SetParent(parent, false);
            obj->GetTransform()->SetLocalPosition({0, 0.5f, 1});
        }
        return Weapon::NewWeapon(obj, car, robot, row, 0, 0);
    }

    int CountBullets() const;
};

}  // namespace weapons_test
