#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::physics_detail {

struct BodyRecord;
struct ColliderRecord;

// What a box cast asks, bit for bit: two casts with equal keys get the same answer from an unchanged
// world.
struct BoxCastKey {
    static constexpr std::size_t kMaxNearestMasks = 4;

    std::array<std::uint32_t, 15> numbers{};  // centre, half extents, direction, orientation, distance
    int layerMask = 0;
    bool hitTriggers = false;
    std::array<int, 4> nearestMasks{};  // the first nearestCount; none: every hit
    int nearestCount = 0;
    const BodyRecord* skipBody = nullptr;
    const void* skipAttached = nullptr;

    BoxCastKey(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
               const Quaternion& orientation, float maxDistance);
    bool operator==(const BoxCastKey&) const = default;
};

// One hit of a query as the world keeps it.
struct QueryHit {
    ColliderRecord* rec = nullptr;
    float distance = 0;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
};

// Box-cast answers of the world as it stands: several callers in one step often ask the same
// question. Every answer is dropped once the world's change count moves (a step, a pose push, a
// collider or body added, removed or changed); a layer and a line of parents (which tells whose
// part a collider is), which can change without the world hearing of it, are checked for every
// collider the cast looked at before an answer is reused.
class BoxCastCache {
public:
    // The answer kept for `key`, or null.
    const std::vector<QueryHit>* Find(const BoxCastKey& key, std::uint64_t worldChanges);
    // Keeps an answer; `seen` are the colliders the cast looked at.
    void Keep(const BoxCastKey& key, std::uint64_t worldChanges, const std::vector<QueryHit>& hits,
              const std::vector<const ColliderRecord*>& seen);

private:
    struct Entry {
        BoxCastKey key;
        std::vector<QueryHit> hits;
        std::vector<std::pair<const ColliderRecord*, int>> layers;
        // Each collider's object and those above it, then null, for the colliders on a layer the
        // cast takes.
        std::vector<const SceneObject*> parents;
    };
    void Age(std::uint64_t worldChanges);

    std::uint64_t changes = 0;
    std::vector<Entry> entries;  // the first `used` hold answers; the rest wait to be filled
    std::size_t used = 0;
};

}  // namespace engine::physics_detail
