/*
 * Looks along the track for a place to set down a revived host, casting boxes straight down from y
 * = 20. Find steps a wide box along z and accepts the first stretch where it touches nothing but
 * road; RoadUnder then casts a narrower box there for the height. The last probe that touched any
 * road is remembered as the fallback.
 */
#include "gameplay/level/RebirthProbe.h"

#include <optional>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

// The road under a narrow box at z: the hit's y and z.
std::optional<engine::Vector3> RoadUnder(float z, int mask) {
    engine::RayHit hit;
    if (!engine::Physics::BoxCast({0, 20, z}, {2.2f, 0.1f, 3}, {0, -1, 0}, hit, engine::Quat::identity, 60,
                                  mask))
        return std::nullopt;
    return engine::Vector3(0, hit.point.y + 0.1f, hit.point.z);
}

}  // namespace

RebirthProbe::Spot RebirthProbe::Find(float z0, float dir) {
    const int mask = engine::LayerMask::MaskOf({"Road", "Obstacle", "ShouLei", "CarBody", "Acceleration"});
    const int road = engine::LayerMask::IndexOf("Road");
    std::optional<float> lastRoadZ;
    // With z0 = 100 and dir = 1 the probes lie at 140, 170, 200 and so on, the last at 140 + 60 *
    // 30 = 1940.
    float z = z0 + 40 * dir;
    for (int i = 0; i < MaxProbes; ++i) {
        const auto hits = engine::Physics::BoxCastAll({0, 20, z}, {4, 0.1f, 15}, {0, -1, 0},
                                                      engine::Quat::identity, 40, mask);
        // No hit at all means there is no ground, so an empty result must not pass as clear.
        bool clear = !hits.empty();
        bool anyRoad = false;
        for (const auto& hit : hits) {
            const bool onRoad = hit.collider && hit.collider->GetSceneObject()->GetLayer() == road;
            anyRoad = anyRoad || onRoad;
            clear = clear && onRoad;
        }
        if (anyRoad) lastRoadZ = z;
        // The narrow box can miss where the wide one hit; the search then simply goes on.
        if (clear)
            if (auto spot = RoadUnder(z, mask)) return {spot->y, spot->z, true};
        z += 30 * dir;
    }
    if (lastRoadZ) {
        if (auto spot = RoadUnder(*lastRoadZ, mask)) return {spot->y, spot->z, false};
        return {20, *lastRoadZ, false};
    }
    return {20, z0, false};
}
