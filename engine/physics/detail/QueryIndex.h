#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// The world's objects in the order their simulation bounds begin along z (the way the road runs), so
// that a ray or sweep finds the objects the broadphase tree would give it without walking the tree.
// Which objects pass is decided on the tree's own leaf bounds, read when asked, with the tree's own
// ray test; the order only narrows where to look. It is laid out again whenever the world's change
// count moves, as no bounds change while it stays.
class QueryIndex {
public:
    // Calls callback.process for each object whose tree bounds, widened by [lo, hi], the path from
    // `from` to `to` crosses, as btDbvtBroadphase::rayTest would (in another order).
    void RayTest(const btCollisionWorld& world, std::uint64_t changes, const btVector3& from,
                 const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& lo = btVector3(0, 0, 0), const btVector3& hi = btVector3(0, 0, 0));
    // Calls callback.process for each object whose tree bounds meet the box [lo, hi], as
    // btDbvtBroadphase::aabbTest would (in another order).
    void BoxTest(const btCollisionWorld& world, std::uint64_t changes, const btVector3& lo,
                 const btVector3& hi, btBroadphaseAabbCallback& callback);

private:
    struct Entry {
        btVector3 lo;  // the tree bounds when laid out
        btVector3 hi;
        const btDbvtProxy* proxy;
    };
    // Objects of about one length along z, by where they begin: a search looks back only as far
    // as the longest of them reaches.
    struct Shelf {
        std::vector<Entry> entries;
        btScalar reach = 0;
    };
    // Reads the bounds again when the world has changed; lays everything out afresh when objects came,
    // went or changed shelf.
    void Refresh(const btCollisionWorld& world, std::uint64_t changes);
    void LayOut(const btCollisionWorld& world);
    static std::size_t ShelfOf(btScalar span);
    // Calls visit(proxy) for every object whose bounds may meet [lo, hi].
    template <class Visit>
    void Near(const btVector3& lo, const btVector3& hi, Visit&& visit) const;

    std::uint64_t laidOut = ~std::uint64_t{0};
    std::vector<Shelf> shelves;                   // each holds lengths up to four times the one before
    std::vector<const btBroadphaseProxy*> known;  // the world objects' proxies when laid out, in its order
};

}  // namespace engine::physics_detail
