/*
 * Takes the world's bodies through one simulation step: gathered velocity changes go in, the
 * library steps, then the results are corrected and listed for write-back. The pose saved before
 * the step ties these stages together, as it restores locked axes and marks where a fast body's
 * path began. Bodies are corrected in bodyOrder, so a sweep sees earlier bodies already corrected
 * and later ones as the library left them.
 */
#include "engine/physics/detail/Stepper.h"

#include "engine/physics/detail/PoseSync.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// A fast body already touching a shape is stopped by it only when it moves more than this into it.
constexpr float kSweepSlop = 0.01f;

// Shapes of the broadphase whose boxes meet the swept box.
struct SweepCandidates final : btBroadphaseAabbCallback {
    explicit SweepCandidates(std::vector<const btCollisionObject*>& out) : out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

// The closest approach of a probe sphere swept against one mesh or hull, through the simulation's
// own convex sweep.
bool SweepConvex(const btSphereShape& probe, const btVector3& from, const btVector3& to,
                 const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
                 float& fraction, btVector3& normal) {
    // Shape and pose are passed apart from the object, so one child of a compound can be tested
    // alone. On a miss, fraction and normal are left as they were.
    btCollisionWorld::ClosestConvexResultCallback result(from, to);
    btCollisionWorld::objectQuerySingle(&probe, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(object), shape, pose, result, 0);
    if (!result.hasHit()) return false;
    fraction = result.m_closestHitFraction;
    normal = result.m_hitNormalWorld;
    return true;
}

}  // namespace

void Stepper::Advance(PhysicsWorld::Impl& world, float dt, PoseSync& poses) {
    ApplyPendingVelocities(world, dt);
    // With no substeps allowed, the library takes exactly one step of dt and carries no leftover
    // time into the next call.
    world.world->stepSimulation(dt, 0, dt);
    AfterStep(world, poses);
}

void Stepper::ApplyPendingVelocities(PhysicsWorld::Impl& world, float dt) {
    for (BodyRecord* rec : world.bodyOrder) {
        RigidBody* rb = rec->rb;
        btRigidBody* body = rec->body.get();
        const Vector3 linear = rb->pendingLinear, angular = rb->pendingAngular;
        // Cleared before any branch, so changes gathered for a kinematic or sleeping body are
        // dropped here rather than applied in a later step.
        rb->pendingLinear = rb->pendingAngular = Vector3(0, 0, 0);
        if (rb->IsKinematic()) {
            if (!rec->movedKinematically) rec->preStepVelocity = Vector3(0, 0, 0);
            continue;
        }
        rec->wasActive = body->isActive();
        if (rec->wasActive) {
            Vector3 v = FromBt(body->getLinearVelocity()) + linear;
            Vector3 w = FromBt(body->getAngularVelocity()) + angular;
            // With drag 2 and dt 0.02 the velocity is scaled by 0.96; at drag 60 the factor would
            // be -0.2, and the clamp keeps it from reversing the motion.
            v *= Maths::ClampUnit(1 - rb->GetDrag() * dt);
            w *= Maths::ClampUnit(1 - rb->GetAngularDrag() * dt);
            const float maxW = rb->GetMaxAngularVelocity();
            if (glm::length(w) > maxW) w = Vec3::Normalized(w) * maxW;
            v *= FromBt(body->getLinearFactor());
            w *= FromBt(body->getAngularFactor());
            body->setLinearVelocity(ToBt(v));
            body->setAngularVelocity(ToBt(w));
        }
        // Recorded for sleeping bodies too: one may be woken during the step, and another body's
        // sweep measures this one's motion from the saved origin.
        rec->preStepVelocity = FromBt(body->getLinearVelocity());
        rec->frozenOrigin = body->getWorldTransform().getOrigin();
        rec->frozenRotation = body->getWorldTransform().getRotation();
    }
}

void Stepper::AfterStep(PhysicsWorld::Impl& world, PoseSync& poses) {
    poses.ClearMoved();
    for (BodyRecord* rec : world.bodyOrder) {
        RigidBody* rb = rec->rb;
        btRigidBody* body = rec->body.get();
        if (rb->IsKinematic()) {
            if (rec->movedKinematically) poses.AddMoved(*rec, rb->GetTransform());
            continue;
        }
        if (body->isActive()) {
            btVector3 w = body->getAngularVelocity();
            const float maxW = rb->GetMaxAngularVelocity();
            // Contacts can spin a body up during the step, so the cap is applied again: 14 against
            // a cap of 7 is halved.
            if (w.length() > maxW) w *= maxW / w.length();
            body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
            body->setAngularVelocity(w * body->getAngularFactor());
            // Frozen axes stay exactly where they were.
            const AxisLocks c = rb->GetConstraints();
            // The step has already moved the body, so cutting its velocity is not enough. This
            // comes before the sweep, whose path must end at the locked position.
            if (c != AxisLocks::None) {
                btTransform pose = body->getWorldTransform();
                btVector3 origin = pose.getOrigin();
                if (HasLock(c, AxisLocks::LockMoveX)) origin.setX(rec->frozenOrigin.x());
                if (HasLock(c, AxisLocks::LockMoveY)) origin.setY(rec->frozenOrigin.y());
                if (HasLock(c, AxisLocks::LockMoveZ)) origin.setZ(rec->frozenOrigin.z());
                pose.setOrigin(origin);
                if (HasLock(c, AxisLocks::LockTurn)) pose.setRotation(rec->frozenRotation);
                body->setWorldTransform(pose);
                body->setInterpolationWorldTransform(pose);
            }
        }
        if (rec->ccdRadius > 0 && rec->wasActive) ClampFastMotion(world, *rec);
        // A body that fell asleep during the step may still have moved in it.
        if (rec->wasActive || body->isActive()) poses.AddMoved(*rec, rb->GetTransform());
    }
}

void Stepper::ClampFastMotion(PhysicsWorld::Impl& world, BodyRecord& rec) {
    // Slower than its own size per step, the body's contacts keep it out of what it meets.
    btRigidBody* body = rec.body.get();
    btTransform pose = body->getWorldTransform();
    const Vector3 from = FromBt(rec.frozenOrigin), to = FromBt(pose.getOrigin());
    const Vector3 motion = to - from;
    if (glm::dot(motion, motion) <= rec.ccdRadius * rec.ccdRadius) return;
    // A slightly smaller sphere swept along the step's path, against each shape in the motion
    // relative to that shape's own: the body stops where it first runs into something solid, a
    // little inside it, so the next step's contact takes over. Passing by or leaving keeps the
    // whole advance.
    const float probe = rec.ccdRadius * 0.8f;
    sweepCandidates.clear();
    SweepCandidates collect(sweepCandidates);
    world.broadphase->aabbTest(ToBt(glm::min(from, to) - Vector3(probe)),
                               ToBt(glm::max(from, to) + Vector3(probe)), collect);
    float best = 1;
    Vector3 bestMotion{0, 0, 0};
    for (const btCollisionObject* other : sweepCandidates) {
        if (other == body) continue;
        const ColliderRecord* single = PhysicsWorld::Impl::ColliderOfObject(other);
        const BodyRecord* otherBody = PhysicsWorld::Impl::BodyOfObject(other);
        if ((single && single->trigger) || !world.ObjectsMayTouch(body, other, true)) continue;
        Vector3 relative = motion;
        // Only non-kinematic bodies have their origin saved each step, so a kinematic one is
        // treated as standing where it is now.
        if (otherBody && !otherBody->rb->IsKinematic())
            relative -= FromBt(other->getWorldTransform().getOrigin() - otherBody->frozenOrigin);
        const float length = glm::length(relative);
        if (length < 1e-6f) continue;
        // The path is laid back from the end point, because the other shape is tested at its pose
        // after the step. Moving from 0 to 2 while the other comes 1 the opposite way gives a
        // relative motion of 3, starting at -1.
        const Vector3 dir = relative / length, start = to - relative;
        auto sweep = [&](const ColliderRecord& piece, const btTransform& shapePose) {
            float fraction = 1;
            if (piece.geometry.kind == ColliderGeometry::Kind::Mesh) {
                btSphereShape sphere(probe);
                btVector3 n;
                if (!SweepConvex(sphere, ToBt(start), ToBt(to), other, piece.built.shape.get(), shapePose,
                                 fraction, n) ||
                    n.dot(ToBt(dir)) >= 0)
                    return;
            } else {
                // Built at the origin for its scaled sizes only; place and turn come from the
                // simulation's pose.
                WorldShape shape = MakeWorldShape(piece.geometry, Vec3::zero, Quat::identity, piece.scale);
                shape.position = FromBt(shapePose.getOrigin());
                shape.rotation = FromBt(shapePose.getRotation());
                float distance = 0;
                Vector3 n{0, 0, 0};
                if (!SweepSphere(shape, start, dir, length, probe, kSweepSlop, distance, n)) return;
                fraction = distance / length;
            }
            // Fractions are shares of the same step, so they compare across shapes with different
            // relative motions. The winner's motion is kept with it, as the final position needs
            // both.
            if (fraction < best) {
                best = fraction;
                bestMotion = relative;
            }
        };
        if (single) {
            sweep(*single, other->getWorldTransform());
        } else if (otherBody) {
            for (const ColliderRecord* s : otherBody->solids)
                if (s->childIndex >= 0)
                    sweep(*s, other->getWorldTransform() * PhysicsWorld::Impl::ChildPose(*otherBody, *s));
        }
    }
    // At 1 nothing cuts the path short and the pose stands. For the path from -1 to 2 with the
    // nearest hit at 0.5, the centre goes to 2 - 3 * 0.5 = 0.5.
    if (best >= 1) return;
    // Where the relative path met the shape, next to the shape where it now stands.
    pose.setOrigin(ToBt(to - bestMotion * (1 - best)));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    // Bodies later in this pass search the broadphase, so its box must follow the pulled-back
    // pose.
    world.world->updateSingleAabb(body);
}

}  // namespace engine::physics_detail
