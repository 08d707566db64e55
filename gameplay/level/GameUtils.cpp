/*
 * Measures the terrain part of a track block and gives the game's layer numbers their names. The
 * measure merges world bounds, so the block's current rotation and scale affect it.
 */
#include "gameplay/level/GameUtils.h"

#include <limits>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

engine::Vector3 GameUtils::CalcMapBlockSize(const engine::SceneObject* object) {
    constexpr float largest = std::numeric_limits<float>::max();
    // The corners start inverted, so the first piece replaces both. Pieces spanning z 0 to 40 and
    // 40 to 100 give a z size of 100.
    engine::Vector3 min(largest), max(-largest);
    if (object)
        for (const engine::MeshRenderer* renderer : object->CollectInTree<engine::MeshRenderer>()) {
            // The marker may stand anywhere in the name; meshes without it do not count.
            if (renderer->GetSceneObject()->GetName().find("dixing_") == std::string::npos) continue;
            const engine::Bounds bounds = renderer->GetBounds();
            min = glm::min(min, bounds.Min());
            max = glm::max(max, bounds.Max());
        }
    return max - min;
}

float GameUtils::CalcMapBlockLength(const engine::SceneObject* object) {
    return CalcMapBlockSize(object).z;
}

void GameUtils::RegisterLayers() {
    using engine::LayerMask;
    LayerMask::SetLayerName(LayerRoad, "Road");
    LayerMask::SetLayerName(LayerBoundary, "Boundary");
    LayerMask::SetLayerName(LayerCarBody, "CarBody");
    LayerMask::SetLayerName(LayerWheel, "Wheel");
    LayerMask::SetLayerName(LayerEnergon, "Energon");
    LayerMask::SetLayerName(LayerDead, "Dead");
    LayerMask::SetLayerName(LayerBullet, "Bullet");
    LayerMask::SetLayerName(LayerMeleeWeapon, "MeleeWeapon");
    LayerMask::SetLayerName(LayerDefenseWeapon, "DefenseWeapon");
    LayerMask::SetLayerName(LayerShouLei, "ShouLei");
    LayerMask::SetLayerName(LayerAcceleration, "Acceleration");
    LayerMask::SetLayerName(LayerObstacle, "Obstacle");
}
