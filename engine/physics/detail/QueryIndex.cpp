/*
 * Finds the candidates for rays and boxes in sorted lists instead of walking a tree. Each query
 * first calls Refresh, which does nothing while the caller's change count stands still, re-sorts
 * when the same objects moved and falls back to LayOut otherwise. Near then picks the entries that
 * may qualify, and the query's own test on the leaf bounds decides. Near may offer too many
 * objects but must not leave one out, which is what the slack and each shelf's reach are for. A
 * query can rewrite the shared lists, so it is not a read-only call.
 */
#include "engine/physics/detail/QueryIndex.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// The longest object of the first shelf along z; each further shelf takes four times the length.
constexpr btScalar kFirstShelf = 4;
// The upper limits run 4, 16, 64 and so on up to 16384; the eighth shelf has none.
constexpr std::size_t kShelves = 8;

btScalar Largest(const btVector3& v) {
    return std::max({std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())});
}

// Slack on the search box, so that rounding in the exact tests cannot pass an object it left out.
btScalar Slack(const btVector3& lo, const btVector3& hi) {
    // The second term grows with the coordinates, as float rounding does: at 1000 the slack is
    // 0.001 + 0.01 = 0.011.
    return btScalar(1e-3) + btScalar(1e-5) * std::max(Largest(lo), Largest(hi));
}

// Needs a proxy with a leaf; LayOut puts no others on the shelves.
const btDbvtAabbMm& BoundsOf(const btDbvtProxy* proxy) {
    return proxy->leaf->volume;
}

}  // namespace

std::size_t QueryIndex::ShelfOf(btScalar span) {
    std::size_t k = 0;
    // A span of 10 fails 4, passes 16 and lands on shelf 1. Written as a negated test, so that a
    // span that is not a number moves on to the last shelf instead of stopping at the first.
    for (btScalar top = kFirstShelf; k + 1 < kShelves && !(span <= top); top *= 4) ++k;
    return k;
}

void QueryIndex::Refresh(const btCollisionWorld& world, std::uint64_t changes) {
    if (changes == laidOut) return;
    laidOut = changes;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    bool same = static_cast<int>(known.size()) == objects.size();
    for (int i = 0; i < objects.size() && same; ++i)
        same = known[static_cast<std::size_t>(i)] == objects[i]->getBroadphaseHandle();
    if (!same) {
        LayOut(world);
        return;
    }
    // The same objects: their bounds are read again where they stand, and as most have moved little,
    // each shelf is put back in order by insertion.
    for (std::size_t k = 0; k < shelves.size(); ++k) {
        Shelf& shelf = shelves[k];
        const bool last = k + 1 == shelves.size();
        shelf.reach = last ? btScalar(BT_LARGE_FLOAT) : 0;
        for (Entry& e : shelf.entries) {
            const btDbvtAabbMm& bounds = BoundsOf(e.proxy);
            e.lo = bounds.Mins();
            e.hi = bounds.Maxs();
            const btScalar span = e.hi.z() - e.lo.z();
            // Leaving halfway through does no harm, since LayOut clears the shelves and fills them
            // anew.
            if (ShelfOf(span) != k) {
                LayOut(world);
                return;
            }
            if (!last) shelf.reach = std::max(shelf.reach, span);
        }
        // On nearly sorted entries the inner loop stops at once, so this costs about one
        // comparison per entry.
        for (std::size_t i = 1; i < shelf.entries.size(); ++i)
            for (std::size_t j = i; j > 0 && shelf.entries[j].lo.z() < shelf.entries[j - 1].lo.z(); --j)
                std::swap(shelf.entries[j], shelf.entries[j - 1]);
    }
}

void QueryIndex::LayOut(const btCollisionWorld& world) {
    shelves.resize(kShelves);
    for (Shelf& shelf : shelves) {
        shelf.entries.clear();
        shelf.reach = 0;
    }
    known.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* proxy = static_cast<const btDbvtProxy*>(objects[i]->getBroadphaseHandle());
        // Stored even when null or without a leaf, so that known matches the object array slot by
        // slot and Refresh can compare by index.
        known.push_back(proxy);
        if (!proxy || !proxy->leaf) continue;
        const btDbvtAabbMm& bounds = BoundsOf(proxy);
        const btScalar span = bounds.Maxs().z() - bounds.Mins().z();
        const std::size_t k = ShelfOf(span);
        Shelf& shelf = shelves[k];
        shelf.entries.push_back({bounds.Mins(), bounds.Maxs(), proxy});
        // The last shelf takes whatever is left, spans that are not numbers too, and is looked at whole.
        shelf.reach = k + 1 < kShelves ? std::max(shelf.reach, span) : btScalar(BT_LARGE_FLOAT);
    }
    for (Shelf& shelf : shelves)
        std::sort(shelf.entries.begin(), shelf.entries.end(),
                  [](const Entry& a, const Entry& b) { return a.lo.z() < b.lo.z(); });
}

template <class Visit>
void QueryIndex::Near(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    const btScalar slack = Slack(lo, hi);
    const btVector3 from = lo - btVector3(slack, slack, slack), to = hi + btVector3(slack, slack, slack);
    for (const Shelf& shelf : shelves) {
        if (shelf.entries.empty()) continue;
        auto it = shelf.entries.begin();
        // An entry that begins more than reach before the search box also ends before it: with a
        // reach of 3 and from.z at 100, nothing beginning below 97 can count. The last shelf has
        // no such bound and is read from its start.
        if (shelf.reach < BT_LARGE_FLOAT)
            it = std::lower_bound(shelf.entries.begin(), shelf.entries.end(), from.z() - shelf.reach,
                                  [](const Entry& e, btScalar z) { return e.lo.z() < z; });
        for (; it != shelf.entries.end() && it->lo.z() <= to.z(); ++it)
            if (it->hi.z() >= from.z() && it->lo.x() <= to.x() && it->hi.x() >= from.x() &&
                it->lo.y() <= to.y() && it->hi.y() >= from.y())
                visit(it->proxy);
    }
}

void QueryIndex::RayTest(const btCollisionWorld& world, std::uint64_t changes, const btVector3& from,
                         const btVector3& to, btBroadphaseRayCallback& callback, const btVector3& lo,
                         const btVector3& hi) {
    Refresh(world, changes);
    btVector3 pathLo = from, pathHi = from;
    pathLo.setMin(to);
    pathHi.setMax(to);
    Near(pathLo + lo, pathHi + hi, [&](const btDbvtProxy* proxy) {
        // The tree's own test of a node against the widened path.
        const btDbvtAabbMm& bounds = BoundsOf(proxy);
        // The target is grown by the moving box's extents, swapped, so that a thin ray can be
        // tested: with lo at -1 and hi at 1, a target from 10 to 12 becomes 9 to 13.
        const btVector3 box[2] = {bounds.Mins() - hi, bounds.Maxs() - lo};
        btScalar tmin = 1;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, box, tmin, 0,
                       callback.m_lambda_max))
            callback.process(proxy);
    });
}

void QueryIndex::BoxTest(const btCollisionWorld& world, std::uint64_t changes, const btVector3& lo,
                         const btVector3& hi, btBroadphaseAabbCallback& callback) {
    Refresh(world, changes);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    Near(lo, hi, [&](const btDbvtProxy* proxy) {
        // Near searched with slack, so the plain box has to decide here.
        if (Intersect(BoundsOf(proxy), box)) callback.process(proxy);
    });
}

}  // namespace engine::physics_detail
