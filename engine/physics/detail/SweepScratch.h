#pragma once

#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BoxCastCache.h"

namespace engine::physics_detail {

// A collider's first hit in one box sweep, as the narrow test reports it.
struct SweepHit {
    ColliderRecord* rec = nullptr;
    float fraction = 0;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
};

// The lists a box cast fills while it runs. The world keeps one set, so that the many casts of a
// race step reuse their room instead of allocating their own.
struct SweepScratch {
    std::vector<const btCollisionObject*> taken;                       // objects for the narrow test
    std::vector<const ColliderRecord*> seen;                           // every collider looked at
    std::vector<std::pair<btScalar, const btCollisionObject*>> order;  // taken, by entry fraction
    std::vector<SweepHit> swept;                                       // the narrow test's hits
    std::vector<std::pair<const ColliderRecord*, bool>> touched;       // touched where the box starts
    std::vector<QueryHit> hits;                                        // the answer
};

}  // namespace engine::physics_detail
