/*
 * Ties a collider to the PhysicsWorld: activation registers it, while deactivation, teardown and
 * destruction take it out, and changes in between are passed on while `world` is set. Finding the
 * attached body or the closest point works from the scene objects and the transform, without
 * consulting `world`.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/InputCheck.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/scene/FieldReader.h"

namespace engine {

Collider::~Collider() {
    if (world) world->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    GeometryChanged();
}

RigidBody* Collider::GetAttachedRigidBody() const {
    // The walk starts at the collider's own object, so the nearest live body wins; one that is not
    // live is passed over for one further up.
    for (SceneObject* g = GetSceneObject(); g; g = g->GetParent())
        if (RigidBody* rb = g->GetComponent<RigidBody>(); rb && rb->IsLive()) return rb;
    return nullptr;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    const Transform* t = GetTransform();
    if (!t) return position;
    const auto shape =
        physics_detail::MakeWorldShape(Geometry(), t->GetPosition(), t->GetRotation(), t->WorldScale());
    return physics_detail::ClosestPointOnShape(shape, position);
}

void Collider::OnActivated() {
    PhysicsWorld::Current().AddCollider(this);
}

void Collider::OnDeactivated() {
    if (world) world->RemoveCollider(this);
}

void Collider::OnTornDown() {
    if (world) world->RemoveCollider(this);
    // Goes through the engine instead of `world`, so ForgetCollider is called even for a collider
    // that is not registered; without an engine or physics system it is skipped.
    if (Engine::Exists())
        if (auto* w = Engine::Instance().FindSystem<PhysicsWorld>()) w->ForgetCollider(this);
}

const std::string& Collider::ObjectName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return GetSceneObject() ? GetSceneObject()->GetName() : none;
}

bool Collider::AcceptFinite(const Vector3& v, const char* what) const {
    return physics_detail::CheckVector(v, TypeName(), what, ObjectName());
}

bool Collider::AcceptFinite(float v, const char* what) const {
    return physics_detail::CheckNumber(v, physics_detail::Range::Any, TypeName(), what, ObjectName());
}

void Collider::GeometryChanged() {
    if (world) world->ColliderChanged(this);
}

void Collider::ReadFields(const FieldReader& fields) {
    if (fields.Has("trigger")) SetIsTrigger(fields.ReadBool("trigger", isTrigger));
    if (fields.Has("enabled")) SetEnabled(fields.ReadBool("enabled", IsEnabled()));
}

}  // namespace engine
