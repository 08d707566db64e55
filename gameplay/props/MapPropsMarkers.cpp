/*
 * Gives the marker props their few departures from the base: the boost strip opts out of removal,
 * and obstacles turn into loose, solid bodies.
 */
#include "gameplay/props/MapPropsMarkers.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void MapPropsAccelerator::Enter() {
    MapProps::Enter();
    autoDestory = false;
}

float MapPropsObstacle::localZ() const {
    // An obstacle at z 200 reports 350, which is what delays its removal.
    return MapProps::localZ() + 150;
}

void MapPropsObstacle::Enter() {
    _isRunning = true;
    for (engine::RigidBody* body : GetSceneObject()->CollectInTree<engine::RigidBody>(true)) {
        body->SetKinematic(false);
        body->SetMass(4);
        body->SetInterpolation(engine::PoseSmoothing::Blend);
    }
    for (engine::Collider* collider : GetSceneObject()->CollectInTree<engine::Collider>(true))
        collider->SetIsTrigger(false);
}

void ObstacleCollisionHolder::Wake() {
    rigbody = GetComponent<engine::RigidBody>();
}
