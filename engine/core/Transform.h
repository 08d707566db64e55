#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class RelativeTo { World, Local };

// Position, rotation and scale of a scene object relative to its parent; every object has one.
class Transform final : public Component {
public:
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& position);
    Vector3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& rotation);
    Quaternion GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 GetEulerAngles() const { return Quat::EulerAngles(GetRotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }
    Vector3 GetLocalEulerAngles() const { return Quat::EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vector3 GetLocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& scale);
    Vector3 WorldScale() const;
    void SetPose(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return GetRotation() * Vec3::forward; }
    Vector3 Right() const { return GetRotation() * Vec3::right; }
    Vector3 Up() const { return GetRotation() * Vec3::up; }
    void SetForward(const Vector3& forward) { SetRotation(Quat::Facing(forward)); }

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 PointToWorld(const Vector3& p) const;
    Vector3 PointToLocal(const Vector3& p) const;
    Vector3 DirToWorld(const Vector3& d) const { return GetRotation() * d; }
    Vector3 DirToLocal(const Vector3& d) const { return Quat::Inverse(GetRotation()) * d; }
    Vector3 VecToWorld(const Vector3& v) const;
    Vector3 VecToLocal(const Vector3& v) const;

    void Translate(const Vector3& delta, RelativeTo relativeTo = RelativeTo::Local);
    void Rotate(const Vector3& eulerDegrees, RelativeTo relativeTo = RelativeTo::Local);
    void Rotate(const Vector3& axis, float degrees, RelativeTo relativeTo = RelativeTo::Local);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vec3::up);

    Transform* GetParent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetRoot() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* parent) const;
    int IndexInParent() const;
    void MoveToIndex(int index);
    void MoveToFirst() { MoveToIndex(0); }
    void MoveToLast();
    void DetachChildren();

    // Grows on every change of this transform or of any parent (the latest stamp along the chain);
    // physics uses it to notice teleports.
    std::uint64_t ChangeVersion() const;

private:
    friend class SceneObject;
    void Touch();
    // Marks this transform's cached world pose, rotation and chain stamp, and those of everything below it,
    // out of date. A stale transform's children are always stale too, so the walk stops at the
    // first one already marked.
    void MarkStale();
    // The world pose (matrix, position and rotation), kept until this transform or a parent
    // changes: most reads in a frame ask for transforms nothing moved since the last one.
    struct WorldPose {
        Matrix4 matrix{1.0f};
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };
    // The matrix, and the position with it; the rotation and the position alone are kept apart,
    // each computed only when asked for.
    const WorldPose& World() const;
    // The rotation alone, which most reads want: it needs no matrix up the chain.
    const Quaternion& WorldRotation() const;
    const Matrix4& WorldMatrix() const { return World().matrix; }

    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};
    std::uint64_t version = 0;

    mutable WorldPose world;
    mutable std::uint64_t worldId = 0;  // unique per computation, so the inverse knows its source
    mutable bool worldStale = true;     // world.matrix
    mutable bool positionStale = true;  // world.position
    mutable bool rotationStale = true;  // world.rotation
    mutable bool chainStale = true;
    mutable std::uint64_t chainVersion = 0;  // ChangeVersion's answer while not `chainStale`
    mutable Matrix4 inverseWorld{1.0f};
    mutable std::uint64_t inverseWorldId = 0;  // the `worldId` it was inverted from
};

}  // namespace engine
