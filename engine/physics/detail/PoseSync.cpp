/*
 * Carries poses between the transforms and the simulation in both directions, using the
 * transforms' change versions to tell what moved. ScanTransforms compares stored versions with the
 * live ones and moves, queues or marks what differs; the push methods then set the marked bodies
 * before a step. WriteBack returns the stepped poses and stores the versions its own writes
 * produced, or the next scan would take the simulation's motion for a move by the game.
 */
#include "engine/physics/detail/PoseSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

btTransform LiveShapePose(const ColliderRecord& rec) {
    const Transform* t = rec.collider->GetTransform();
    const Quaternion r = t->GetRotation();
    // The offset already holds the scale it was built with, so only rotation and position are
    // applied here; a new scale needs a rebuilt shape.
    return ToBt(t->GetPosition() + r * rec.built.offset, r);
}

btTransform BodyTransformPose(const BodyRecord& body) {
    const Transform* t = body.rb->GetTransform();
    return ToBt(t->GetPosition(), t->GetRotation());
}

bool SamePose(const btTransform& a, const btTransform& b) {
    const float dp = (a.getOrigin() - b.getOrigin()).length2();
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float dq = std::fabs(a.getRotation().dot(b.getRotation()));
    return dp < 1e-10f && dq > 1.0f - 1e-7f;
}

void ParentChain(const Transform* t, std::vector<const Transform*>& chain) {
    chain.clear();
    for (t = t->GetParent(); t; t = t->GetParent()) chain.push_back(t);
}

bool ChainChanged(const Transform* transform, const std::vector<const Transform*>& chain) {
    std::size_t i = 0;
    for (const Transform* t = transform->GetParent(); t; t = t->GetParent(), ++i)
        if (i >= chain.size() || chain[i] != t) return true;
    // Catches a chain that got shorter: with A and B stored and only A left, the walk ends at i =
    // 1 against a size of 2.
    return i != chain.size();
}

void PoseSync::ScanTransforms(PhysicsWorld::Impl& world) {
    for (ColliderRecord* rec : world.colliderOrder) {
        const int id = rec->id;
        const Collider* c = rec->collider;
        const Transform* t = c->GetTransform();
        const int layer = c->GetSceneObject()->GetLayer();
        if (rec->placed && layer != rec->layer) {
            rec->layer = layer;
            world.RefreshProxy(PhysicsWorld::Impl::CarrierOf(*rec));
        }
        const std::uint64_t v = t->ChangeVersion();
        if (!rec->placed || v == rec->version) continue;
        rec->version = v;
        if (ChainChanged(t, rec->chain) || glm::length(t->WorldScale() - rec->scale) > 1e-6f) {
            world.pendingColliders.Add(id);
            continue;
        }
        if (rec->inWorld) {
            btCollisionObject* o = rec->object.get();
            // The old box is read before the move, so that bodies resting where the collider was
            // wake up as well as those where it arrives.
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            o->setWorldTransform(LiveShapePose(*rec));
            world.RefreshStaticBox(o);
            if (!rec->owner && !rec->trigger) {
                world.WakeAround(lo, hi);
                o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
                world.WakeAround(lo, hi);
            }
        } else if (rec->owner && rec->childIndex >= 0) {
            // Measured in the body's frame, a collider that merely rides along stays equal: a body
            // at x = 5 with its shape at 6 gives 1, and so do 7 and 8.
            const btTransform rel = BodyTransformPose(*rec->owner).inverse() * LiveShapePose(*rec);
            if (!SamePose(rel, rec->relPose)) world.dirtyBodies.Add(rec->owner->id);
        }
    }
    // The new version is not stored here but in Teleport, so a mark lasts until its body is
    // pushed.
    for (BodyRecord* body : world.bodyOrder)
        if (body->rb->GetTransform()->ChangeVersion() != body->version) body->teleported = true;
}

void PoseSync::PushTeleported(PhysicsWorld::Impl& world) {
    for (BodyRecord* body : world.bodyOrder) Teleport(world, *body);
}

void PoseSync::PushBodyPoses(PhysicsWorld::Impl& world, float dt) {
    for (BodyRecord* rec : world.bodyOrder) {
        RigidBody* rb = rec->rb;
        const Transform* t = rb->GetTransform();
        rec->movedKinematically = false;
        Teleport(world, *rec);
        if (!rb->hasMovePosition && !rb->hasMoveRotation) continue;
        const Vector3 position = rb->hasMovePosition ? rb->movePosition : t->GetPosition();
        const Quaternion rotation = rb->hasMoveRotation ? rb->moveRotation : t->GetRotation();
        // A request serves one step; a half that was not asked for has been filled in from the
        // transform.
        rb->hasMovePosition = rb->hasMoveRotation = false;
        if (rb->IsKinematic()) {
            // A move of 0.5 with a dt of 0.02 gives a speed of 25; dt must not be zero.
            rec->preStepVelocity = (position - t->GetPosition()) / dt;
            SetBodyPose(world, *rec, position, rotation, false);
            rec->movedKinematically = true;
        } else {
            SetBodyPose(world, *rec, position, rotation, true);
        }
    }
}

void PoseSync::SetBodyPose(PhysicsWorld::Impl& world, BodyRecord& rec, const Vector3& position,
                           const Quaternion& rotation, bool teleport) {
    btRigidBody* body = rec.body.get();
    const btTransform pose = ToBt(position + rotation * rec.com, rotation);
    body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation pose and
    // its world pose. Setting both leaves no gap, so a teleport adds no speed, while a kinematic
    // move keeps the old pose to travel from.
    if (teleport) body->setInterpolationWorldTransform(pose);
    // The world-space inertia depends on the rotation just set.
    body->updateInertiaTensor();
    if (body->getBroadphaseHandle()) {
        // The step does not move a kinematic body before it refreshes the boxes, so this box holds.
        if (body->isKinematicObject())
            world.RefreshStaticBox(body);
        else
            world.world->updateSingleAabb(body);
    }
    if (!rec.rb->IsKinematic()) body->activate(true);
}

void PoseSync::Teleport(PhysicsWorld::Impl& world, BodyRecord& body) {
    if (!body.teleported) return;
    const Transform* t = body.rb->GetTransform();
    SetBodyPose(world, body, t->GetPosition(), t->GetRotation(), true);
    body.version = t->ChangeVersion();
    body.teleported = false;
}

void PoseSync::WriteBack(PhysicsWorld::Impl& world) {
    // Parents first, so a child body's world pose is not moved again by its parent's write.
    const auto parentsFirst = [](const Moved& a, const Moved& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    };
    if (!std::is_sorted(moved.begin(), moved.end(), parentsFirst))
        std::sort(moved.begin(), moved.end(), parentsFirst);
    for (const Moved& m : moved) {
        BodyRecord* rec = m.body;
        const btTransform& pose = rec->body->getWorldTransform();
        const Quaternion r = FromBt(pose.getRotation());
        // Undoes the shift of SetBodyPose: a body at height 5 whose centre of mass is 1 above its
        // transform puts the transform at 4.
        rec->rb->GetTransform()->SetPose(FromBt(pose.getOrigin()) - r * rec->com, r);
    }
    // Versions are taken only after all poses are written, as a later write could still change one
    // taken earlier.
    for (const Moved& m : moved) {
        BodyRecord* rec = m.body;
        rec->version = rec->rb->GetTransform()->ChangeVersion();
        for (ColliderRecord* s : rec->solids) s->version = s->collider->GetTransform()->ChangeVersion();
        for (ColliderRecord* trig : rec->triggers) {
            trig->object->setWorldTransform(LiveShapePose(*trig));
            world.RefreshStaticBox(trig->object.get());
            trig->version = trig->collider->GetTransform()->ChangeVersion();
        }
    }
}

}  // namespace engine::physics_detail
