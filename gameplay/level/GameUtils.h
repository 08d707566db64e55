#pragma once

#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}

// Physics layer numbers the game uses directly, and the measuring of track blocks.
class GameUtils {
public:
    static constexpr int LayerCarBody = 10;
    static constexpr int LayerWheel = 11;
    static constexpr int LayerAcceleration = 18;
    static constexpr int LayerObstacle = 20;
    // The other named layers of the game.
    static constexpr int LayerRoad = 8;
    static constexpr int LayerBoundary = 9;
    static constexpr int LayerEnergon = 12;
    static constexpr int LayerDead = 13;
    static constexpr int LayerBullet = 14;
    static constexpr int LayerMeleeWeapon = 15;
    static constexpr int LayerDefenseWeapon = 16;
    static constexpr int LayerShouLei = 17;

    // Names the game's physics layers (a project setting; templates name layers by these names).
    static void RegisterLayers();

    // Size of the box around the world bounds of every mesh renderer in `object` and its active
    // children whose object name contains "dixing_" (the terrain pieces). Without one, every axis is
    // -FLT_MAX - FLT_MAX, i.e. -infinity.
    static engine::Vector3 CalcMapBlockSize(const engine::SceneObject* object);
    // The z of CalcMapBlockSize: a block's length over its terrain pieces.
    static float CalcMapBlockLength(const engine::SceneObject* object);
};
