#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "gameplay/cars/CarAI.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/support/EngineFixture.h"

class FollowCamera;

namespace cars_test {

// A headless engine with the built assets and design tables, a level runtime and a straight road
// of its own (12 m wide, 3 km long, top at y = 0) for real cars to drive on through the fixed step.
class CarFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;

    // A road box on the "Road" layer; `length` metres from z = -50.
    engine::SceneObject* Road(float length = 3000);
    // An object on the "Acceleration" layer carrying a boost strip, top at y = `top`.
    engine::SceneObject* Strip(const engine::Vector3& centre, const engine::Vector3& size);

    // Builds a car the way the runtime does: template copy under the runtime, component, row, place,
    // attribute level, remould level (skipped when 0), Init. None when the template cannot be built.
    template <class T>
    T* Build(int carId, int level = 1, int remould = 1, const engine::Vector3& at = {0, 0, 0},
             bool host = false) {
        const CarItem* row = ConfigsManager::Instance().CarSet.GetItem(carId);
        engine::SceneObject* copy = Copy(row);
        if (!copy) return nullptr;
        T* car = copy->AddComponent<T>();
        car->cfg(row);
        car->isHost = host;
        Configure(car, at, level, remould);
        return Finish(car) ? car : nullptr;
    }
    CarPlayer* Host(int carId = 1001, const engine::Vector3& at = {0, 0, 0}, int level = 1);
    CarAI* Computer(int aiId, const engine::Vector3& at);
    // The follow camera rig from its template, following the host.
    FollowCamera* Camera();

    // Runs until `seconds` of game time have passed.
    void Run(float seconds) { Seconds(seconds); }
    // Every event of the game bus sent since SetUp, in order.
    std::vector<int> events;
    // Event ids to record.
    void Record(std::initializer_list<int> ids);

    LevelRuntime* runtime = nullptr;

private:
    engine::SceneObject* Copy(const CarItem* row);
    void Configure(CarBase* car, const engine::Vector3& at, int level, int remould);
    bool Finish(CarBase* car);
};

}  // namespace cars_test
