/*
 * Keeps each object's pose relative to its parent and works out world poses on demand. Setters
 * store local values and call Touch, which stamps the transform and marks the cached world values
 * of its subtree stale; a later read climbs the parents and refills only what it needs. Moves in
 * the tree detach the object from its owner and attach it again, handing its ownership along. The
 * caches are mutable, so const getters write to them too.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Grows on every change of any transform's own pose or parent: one process-wide stamp, so a
// reparent can never bring a chain's latest stamp back down.
std::uint64_t changeClock = 0;

// Applied to a point from right to left: scale first, then rotation, then translation.
Matrix4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(r);
    return glm::scale(m, s);
}

}  // namespace

Transform* Transform::GetParent() const {
    SceneObject* p = GetSceneObject()->parent;
    return p ? p->transform : nullptr;
}

Vector3 Transform::GetPosition() const {
    const Transform* p = GetParent();
    if (!p) return localPosition;
    if (positionStale) {
        // The parent's matrix alone places this point: most positions read are of objects whose
        // own matrix nobody asks for.
        world.position = Vector3(p->WorldMatrix() * Vector4(localPosition, 1.0f));
        positionStale = false;
    }
    return world.position;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* p = GetParent();
    // Goes through the parent's full inverse, so its scale counts: under an unrotated parent at x
    // = 10 with scale 2, world x = 14 is stored as 2.
    localPosition = p ? p->PointToLocal(position) : position;
    Touch();
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition = position;
    Touch();
}

Quaternion Transform::GetRotation() const {
    return GetParent() ? WorldRotation() : localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* p = GetParent();
    // The parent's inverse comes first, so that parent rotation times local rotation gives back
    // the one asked for. Normalizing keeps rounding errors from building up over repeated turns.
    localRotation = glm::normalize(p ? Quat::Inverse(p->GetRotation()) * rotation : rotation);
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    localRotation = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale = scale;
    Touch();
}

// Multiplies scales axis by axis up the chain and ignores rotation, so it is no exact measure when
// a rotated child sits under an unevenly scaled parent.
Vector3 Transform::WorldScale() const {
    const Transform* p = GetParent();
    return p ? p->WorldScale() * localScale : localScale;
}

void Transform::SetPose(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    return WorldMatrix();
}

const Transform::WorldPose& Transform::World() const {
    static std::uint64_t computations = 0;
    if (!worldStale) return world;
    if (const Transform* p = GetParent()) {
        const Matrix4& parentMatrix = p->WorldMatrix();
        world.matrix = parentMatrix * Trs(localPosition, localRotation, localScale);
        // GetPosition may have filled the position already from the same parent matrix, in which
        // case it is kept.
        if (positionStale) world.position = Vector3(parentMatrix * Vector4(localPosition, 1.0f));
    } else {
        world.matrix = Trs(localPosition, localRotation, localScale);
        world.position = localPosition;
    }
    positionStale = false;
    // The counter is shared by all transforms and the first id is 1, so the initial 0 of
    // `inverseWorldId` matches no computed matrix.
    worldId = ++computations;
    worldStale = false;
    return world;
}

const Quaternion& Transform::WorldRotation() const {
    if (!rotationStale) return world.rotation;
    const Transform* p = GetParent();
    // Built from rotations alone, so scale in the chain cannot distort it.
    world.rotation = p ? p->WorldRotation() * localRotation : localRotation;
    rotationStale = false;
    return world.rotation;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    // This call must come before the ids are compared: it recomputes a stale matrix and so renews
    // `worldId`.
    const Matrix4& m = WorldMatrix();
    if (inverseWorldId != worldId) {
        inverseWorld = glm::inverse(m);
        inverseWorldId = worldId;
    }
    return inverseWorld;
}

Vector3 Transform::PointToWorld(const Vector3& p) const {
    // With w = 1 the translation applies; VecToWorld and VecToLocal use 0, which leaves rotation
    // and scale only.
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::PointToLocal(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::VecToWorld(const Vector3& v) const {
    return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f));
}

Vector3 Transform::VecToLocal(const Vector3& v) const {
    return Vector3(WorldToLocalMatrix() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& delta, RelativeTo relativeTo) {
    // A local delta is turned by the rotation but not scaled, so its length is kept in world
    // units.
    SetPosition(GetPosition() + (relativeTo == RelativeTo::Local ? DirToWorld(delta) : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, RelativeTo relativeTo) {
    const Quaternion r = Quat::Euler(eulerDegrees);
    if (relativeTo == RelativeTo::Local)
        SetLocalRotation(localRotation * r);
    else
        SetRotation(r * GetRotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, RelativeTo relativeTo) {
    if (relativeTo == RelativeTo::Local)
        SetLocalRotation(localRotation * Quat::AngleAxis(degrees, axis));
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * GetRotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the pivot, then adds the pivot back: a half turn about the y axis
    // through (1, 0, 0) takes (2, 0, 0) to the origin.
    SetPosition(point + q * (GetPosition() - point));
    SetRotation(q * GetRotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 d = target - GetPosition();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (Vec3::LengthSquared(d) > 0) SetRotation(Quat::Facing(d, up));
}

Transform* Transform::GetRoot() const {
    const Transform* t = this;
    while (t->GetParent()) t = t->GetParent();
    return const_cast<Transform*>(t);
}

int Transform::ChildCount() const {
    return static_cast<int>(GetSceneObject()->children.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& kids = GetSceneObject()->children;
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return kids[index]->transform;
}

// Each part is sought among the direct children of the last match: "Arm/Hand" finds "Arm", then
// looks for "Hand" below it. The first sibling of a name wins, without trying later ones if the
// rest of the path fails there. Objects waiting to be destroyed are skipped, and a missing part
// gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (const auto& child : current->GetSceneObject()->children)
            if (!child->IsDestroyRequested() && child->GetName() == part) {
                next = child->transform;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself; SetParent relies on this to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->GetParent())
        if (t == parent) return true;
    return false;
}

int Transform::IndexInParent() const {
    SceneObject* g = GetSceneObject();
    const auto& list = g->parent ? g->parent->children : g->scene->roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == g) return static_cast<int>(i);
    return -1;
}

void Transform::MoveToIndex(int index) {
    SceneObject* g = GetSceneObject();
    SceneObject* parent = g->parent;
    Scene* scene = g->scene;
    // Detached before it is placed, so the index counts the siblings without this object. Parent
    // and scene are read beforehand.
    auto owned = g->DetachFromOwner();
    g->AttachTo(parent, scene, std::move(owned), std::max(0, index));
}

void Transform::MoveToLast() {
    MoveToIndex(1 << 30);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* g = GetSceneObject();
    if (newParent == GetParent()) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform.SetParent: a parent cannot become a child of its own child: " + g->GetName());
        return;
    }
    // The world pose and activity must be read while the old parent is still in place.
    const Vector3 worldPos = GetPosition();
    const Quaternion worldRot = GetRotation();
    const Vector3 worldScale = WorldScale();
    const bool wasActive = g->IsActiveInTree();
    Scene* scene = g->GetScene();
    auto owned = g->DetachFromOwner();
    g->AttachTo(newParent ? newParent->GetSceneObject() : nullptr, scene, std::move(owned));
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = newParent ? newParent->WorldScale() : Vec3::one;
        // Divides the parent's scale out: world scale 6 under a parent of 2 becomes 3 locally. An
        // axis where the parent is 0 cannot be divided and takes the world scale as it is.
        localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                      ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    // Needed even when the local pose is kept, since the new parent changes the world pose. It
    // also covers `localScale`, written directly above.
    Touch();
    const bool nowActive = g->IsActiveInTree();
    // Moving between active and inactive parents can switch the object on or off without its own
    // flag changing.
    if (wasActive != nowActive) g->PropagateActive(nowActive);
}

// Each pass hands the last child to the scene's roots with its world pose kept, so the count falls
// until none is left.
void Transform::DetachChildren() {
    while (ChildCount() > 0) GetChild(ChildCount() - 1)->SetParent(nullptr);
}

void Transform::Touch() {
    version = ++changeClock;
    MarkStale();
}

void Transform::MarkStale() {
    const auto allStale = [](const Transform& t) {
        return t.worldStale && t.positionStale && t.rotationStale && t.chainStale;
    };
    // Stopping here is sound because filling a child's cache first fills one of its parent's. A
    // transform with all four flags set therefore has no fresh cache below it.
    if (allStale(*this)) return;
    worldStale = positionStale = rotationStale = chainStale = true;
    // Tested before the call too, so the many children already stale cost none.
    for (const auto& child : GetSceneObject()->children)
        if (!allStale(*child->transform)) child->transform->MarkStale();
}

std::uint64_t Transform::ChangeVersion() const {
    if (!chainStale) return chainVersion;
    const Transform* p = GetParent();
    // The newest stamp in the chain wins: own stamp 5 under a parent at 9 gives 9.
    chainVersion = p ? std::max(version, p->ChangeVersion()) : version;
    chainStale = false;
    return chainVersion;
}

}  // namespace engine
