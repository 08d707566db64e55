#include "engine/physics/detail/BoxCastCache.h"

#include <algorithm>
#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

namespace {

// Answers kept at most in one unchanged world: one queried much but never stepped must not grow
// without bound.
constexpr std::size_t kMaxEntries = 256;

int LayerOf(const ColliderRecord* rec) {
    return rec->collider->GetSceneObject()->GetLayer();
}

// A collider on a layer the cast does not take cannot be hit while its layer stays, whoever's part
// it is: only the others' parents need to stay.
bool Takes(const BoxCastKey& key, int layer) {
    return ((static_cast<unsigned>(key.layerMask) >> layer) & 1u) != 0;
}

}  // namespace

BoxCastKey::BoxCastKey(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                       const Quaternion& orientation, float maxDistance) {
    const float values[15] = {center.x,      center.y,      center.z,      halfExtents.x, halfExtents.y,
                              halfExtents.z, direction.x,   direction.y,   direction.z,   orientation.w,
                              orientation.x, orientation.y, orientation.z, maxDistance,   0};
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = std::bit_cast<std::uint32_t>(values[i]);
}

void BoxCastCache::Age(std::uint64_t worldChanges) {
    if (worldChanges == changes) return;
    used = 0;  // the entries stay, to be filled again without allocating
    changes = worldChanges;
}

const std::vector<QueryHit>* BoxCastCache::Find(const BoxCastKey& key, std::uint64_t worldChanges) {
    Age(worldChanges);
    for (std::size_t n = 0; n < used; ++n) {
        const Entry& e = entries[n];
        if (!(e.key == key)) continue;
        const bool layersKept = std::all_of(e.layers.begin(), e.layers.end(), [](const auto& seen) {
            return LayerOf(seen.first) == seen.second;
        });
        if (!layersKept) return nullptr;
        auto parent = e.parents.begin();
        for (const auto& seen : e.layers)
            if (Takes(key, seen.second))
                for (const SceneObject* g = seen.first->collider->GetSceneObject();; g = g->GetParent()) {
                    if (*parent++ != g) return nullptr;
                    if (!g) break;
                }
        return &e.hits;
    }
    return nullptr;
}

void BoxCastCache::Keep(const BoxCastKey& key, std::uint64_t worldChanges, const std::vector<QueryHit>& hits,
                        const std::vector<const ColliderRecord*>& seen) {
    Age(worldChanges);
    std::size_t n = 0;
    while (n < used && !(entries[n].key == key)) ++n;
    if (n == used) {
        if (used == kMaxEntries) used = 0;  // a world queried much but never changed starts afresh
        n = used++;
        if (n == entries.size()) entries.push_back({key, {}, {}, {}});
    }
    Entry& entry = entries[n];
    entry.key = key;
    entry.hits = hits;
    entry.layers.clear();
    entry.parents.clear();
    for (const ColliderRecord* rec : seen) {
        const int layer = LayerOf(rec);
        entry.layers.emplace_back(rec, layer);
        if (!Takes(key, layer)) continue;
        for (const SceneObject* g = rec->collider->GetSceneObject();; g = g->GetParent()) {
            entry.parents.push_back(g);
            if (!g) break;
        }
    }
}

}  // namespace engine::physics_detail
