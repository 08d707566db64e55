#pragma once

#include <functional>
#include <utility>

namespace engine {
class SceneObject;
}
class CarItem;
class LevelItem;

// What the lobby screens read of the race runtime and the normal-mode scene, which sit in the
// gameplay layer. The app fills these at boot; an empty link answers as if no level were loaded
// (no trial car, no level row) and does nothing.
struct LobbyRaceLink {
    // The trial car the level runtime will build, 0 for none.
    static inline std::function<int()> tryOutCarId;
    // Rebuilds the player car of the loaded level as this trial car.
    static inline std::function<void(int carId)> createTryOutCar;
    // The race camera object off and on again.
    static inline std::function<void()> hideCamera;
    static inline std::function<void()> showCamera;
    // The level row of the normal-mode scene while it is the current logic scene, none otherwise.
    static inline std::function<const LevelItem*()> mainSceneLevel;
    // Makes `model` a show car of `car` at attribute level 1 and starts it.
    static inline std::function<void(engine::SceneObject* model, const CarItem& car)> startShowCar;

    static int TryOutCarId() { return tryOutCarId ? tryOutCarId() : 0; }
    static const LevelItem* MainSceneLevel() { return mainSceneLevel ? mainSceneLevel() : nullptr; }
    template <class F, class... A>
    static void Call(const F& link, A&&... args) {
        if (link) link(std::forward<A>(args)...);
    }
    static void Reset() {
        tryOutCarId = {};
        createTryOutCar = {};
        hideCamera = {};
        showCamera = {};
        mainSceneLevel = {};
        startShowCar = {};
    }
};
