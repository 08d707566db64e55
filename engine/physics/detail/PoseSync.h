#pragma once

#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

struct BodyRecord;
struct ColliderRecord;

// Where a collider's shape is, read from its transform.
btTransform LiveShapePose(const ColliderRecord& rec);
// Where a body's transform is (not its centre of mass).
btTransform BodyTransformPose(const BodyRecord& body);
// Equal but for rounding.
bool SamePose(const btTransform& a, const btTransform& b);
// A transform's parents, nearest first, written over `chain` (which keeps its memory); compared
// later to notice a new parent.
void ParentChain(const Transform* t, std::vector<const Transform*>& chain);
bool ChainChanged(const Transform* transform, const std::vector<const Transform*>& chain);

// Keeps the transforms and the simulation in agreement: transforms moved by the game go into the
// colliders and bodies before a step, and the bodies the step moved go back to their transforms.
class PoseSync {
public:
    // Takes what changed since the last look: a new layer refreshes the collider's pairs, a
    // collider with an object of its own follows its transform at once, one that moved within its
    // body rebuilds the body, a new parent or scale re-places the collider at the next flush, and a
    // moved body is marked to be teleported.
    void ScanTransforms(PhysicsWorld::Impl& world);
    // Teleports the bodies marked by ScanTransforms.
    void PushTeleported(PhysicsWorld::Impl& world);
    // Before a step: the teleports, then the asked-for moves; a kinematic body travels there during
    // the step, a dynamic one jumps.
    void PushBodyPoses(PhysicsWorld::Impl& world, float dt);
    // `position` and `rotation` are the transform's; the body sits at its centre of mass.
    void SetBodyPose(PhysicsWorld::Impl& world, BodyRecord& body, const Vector3& position,
                     const Quaternion& rotation, bool teleport);

    // The step lists the bodies it moved, each with its own transform; WriteBack puts them into
    // their transforms, parents first. Inline, since the step calls AddMoved for every moving body.
    void ClearMoved() { moved.clear(); }
    void AddMoved(BodyRecord& body, const Transform* transform) {
        moved.push_back({Depth(transform), static_cast<int>(moved.size()), &body});
    }
    void WriteBack(PhysicsWorld::Impl& world);

private:
    // Marked bodies only, with their transforms' version taken.
    void Teleport(PhysicsWorld::Impl& world, BodyRecord& body);
    static int Depth(const Transform* t) {
        int d = 0;
        for (t = t->GetParent(); t; t = t->GetParent()) ++d;
        return d;
    }

    // A moved body, with its depth in the transform tree and its place in the list, which
    // orders bodies of the same depth as they were added, so the sort needs no scratch memory.
    struct Moved {
        int depth;
        int order;
        BodyRecord* body;
    };
    std::vector<Moved> moved;
};

}  // namespace engine::physics_detail
