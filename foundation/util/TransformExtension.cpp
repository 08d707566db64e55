/*
 * Edits a transform's position, rotation and scale one or more axes at a time. Most position and
 * scale calls pass a small lambda to one of three helpers, which read the vector, let the lambda
 * change the named components and write it back, so the other components keep their values.
 * Rotation calls replace the whole rotation or turn it further, and the reset calls write fixed
 * values. No state is held here, so the order of calls matters only through the transform itself.
 */
#include "foundation/util/TransformExtension.h"

#include <cmath>

#include "engine/core/SceneObject.h"

using engine::Transform;
using engine::Vector3;

namespace {

// Each edit reads the vector once and writes the whole vector back.
template <class F>
void EditPosition(Transform* t, F&& edit) {
    // World position: under a parent that is rotated, changing one world axis here can change
    // several local ones.
    Vector3 v = t->GetPosition();
    edit(v);
    t->SetPosition(v);
}
template <class F>
void EditLocalPosition(Transform* t, F&& edit) {
    // Local position is measured in the parent's space, so these edits follow the parent's axes
    // and not the object's own.
    Vector3 v = t->GetLocalPosition();
    edit(v);
    t->SetLocalPosition(v);
}
template <class F>
void EditScale(Transform* t, F&& edit) {
    // Scale has only a local form here; a parent's scale still multiplies on top of whatever is
    // written.
    Vector3 v = t->GetLocalScale();
    edit(v);
    t->SetLocalScale(v);
}

// The game's degree factor 0.017453292 is the float nearest pi/180, the same one Quat::Euler uses.
engine::Quaternion EulerRotation(float x, float y, float z) {
    // Shared by the four local rotation setters, so they all convert degrees in the same way.
    return engine::Quat::Euler(x, y, z);
}

}  // namespace

void TransformExtension::setX(Transform* t, float x) {
    EditPosition(t, [&](Vector3& v) { v.x = x; });
}
void TransformExtension::setY(Transform* t, float y) {
    EditPosition(t, [&](Vector3& v) { v.y = y; });
}
void TransformExtension::setZ(Transform* t, float z) {
    EditPosition(t, [&](Vector3& v) { v.z = z; });
}
void TransformExtension::setXY(Transform* t, float x, float y) {
    // The comma joins two assignments in one expression; both are done before the vector is
    // written back, so the transform gets one write instead of two.
    EditPosition(t, [&](Vector3& v) { v.x = x, v.y = y; });
}
void TransformExtension::setYZ(Transform* t, float y, float z) {
    EditPosition(t, [&](Vector3& v) { v.y = y, v.z = z; });
}
void TransformExtension::setXZ(Transform* t, float x, float z) {
    EditPosition(t, [&](Vector3& v) { v.x = x, v.z = z; });
}

void TransformExtension::translateX(Transform* t, float x) {
    // Adds to the current value: x at 5 with an argument of 2 ends at 7, and a negative argument
    // moves back.
    EditPosition(t, [&](Vector3& v) { v.x += x; });
}
void TransformExtension::translateY(Transform* t, float y) {
    EditPosition(t, [&](Vector3& v) { v.y += y; });
}
void TransformExtension::translateZ(Transform* t, float z) {
    EditPosition(t, [&](Vector3& v) { v.z += z; });
}
void TransformExtension::translateXY(Transform* t, float x, float y) {
    EditPosition(t, [&](Vector3& v) { v.x += x, v.y += y; });
}
void TransformExtension::translateXZ(Transform* t, float x, float z) {
    EditPosition(t, [&](Vector3& v) { v.x += x, v.z += z; });
}
void TransformExtension::translateYZ(Transform* t, float y, float z) {
    EditPosition(t, [&](Vector3& v) { v.y += y, v.z += z; });
}

void TransformExtension::resetPosition(Transform* t) {
    t->SetPosition(engine::Vec3::zero);
}

void TransformExtension::ResetTransfrom(Transform* t) {
    // Same result as resetLocal, which ResetParent uses too, so a change there reaches all of
    // them.
    resetLocal(t);
}

void TransformExtension::setLocalX(Transform* t, float x) {
    EditLocalPosition(t, [&](Vector3& v) { v.x = x; });
}
void TransformExtension::setLocalY(Transform* t, float y) {
    EditLocalPosition(t, [&](Vector3& v) { v.y = y; });
}
void TransformExtension::setLocalZ(Transform* t, float z) {
    EditLocalPosition(t, [&](Vector3& v) { v.z = z; });
}
void TransformExtension::setLocalXY(Transform* t, float x, float y) {
    EditLocalPosition(t, [&](Vector3& v) { v.x = x, v.y = y; });
}
void TransformExtension::setLocalYZ(Transform* t, float y, float z) {
    EditLocalPosition(t, [&](Vector3& v) { v.y = y, v.z = z; });
}
void TransformExtension::setLocalXZ(Transform* t, float x, float z) {
    EditLocalPosition(t, [&](Vector3& v) { v.x = x, v.z = z; });
}

void TransformExtension::translateLocal(Transform* t, const Vector3& delta) {
    // The whole-vector form; the calls below add to the named axes only.
    EditLocalPosition(t, [&](Vector3& v) { v += delta; });
}
void TransformExtension::translateLocalX(Transform* t, float x) {
    EditLocalPosition(t, [&](Vector3& v) { v.x += x; });
}
void TransformExtension::translateLocalY(Transform* t, float y) {
    EditLocalPosition(t, [&](Vector3& v) { v.y += y; });
}
void TransformExtension::translateLocalZ(Transform* t, float z) {
    EditLocalPosition(t, [&](Vector3& v) { v.z += z; });
}
void TransformExtension::translateLocalXY(Transform* t, float x, float y) {
    EditLocalPosition(t, [&](Vector3& v) { v.x += x, v.y += y; });
}
void TransformExtension::translateLocalXZ(Transform* t, float x, float z) {
    EditLocalPosition(t, [&](Vector3& v) { v.x += x, v.z += z; });
}
void TransformExtension::translateLocalYZ(Transform* t, float y, float z) {
    EditLocalPosition(t, [&](Vector3& v) { v.y += y, v.z += z; });
}

void TransformExtension::resetLocalPosition(Transform* t) {
    t->SetLocalPosition(engine::Vec3::zero);
}

void TransformExtension::setScaleX(Transform* t, float x) {
    // Replaces the value, sign included: a component flipped to -1 and then set to 2 ends at 2, no
    // longer mirrored.
    EditScale(t, [&](Vector3& v) { v.x = x; });
}
void TransformExtension::setScaleY(Transform* t, float y) {
    EditScale(t, [&](Vector3& v) { v.y = y; });
}
void TransformExtension::setScaleZ(Transform* t, float z) {
    EditScale(t, [&](Vector3& v) { v.z = z; });
}
void TransformExtension::setScaleXY(Transform* t, float x, float y) {
    EditScale(t, [&](Vector3& v) { v.x = x, v.y = y; });
}
void TransformExtension::setScaleYZ(Transform* t, float y, float z) {
    EditScale(t, [&](Vector3& v) { v.y = y, v.z = z; });
}
void TransformExtension::setScaleXZ(Transform* t, float x, float z) {
    EditScale(t, [&](Vector3& v) { v.x = x, v.z = z; });
}
void TransformExtension::setScaleXYZ(Transform* t, float x, float y, float z) {
    // All three components are given, so there is no need to read the old scale first.
    t->SetLocalScale(Vector3(x, y, z));
}

void TransformExtension::resetScale(Transform* t) {
    // Drops both size and mirroring; resetFilpXYZ is the one that keeps the size.
    t->SetLocalScale(engine::Vec3::one);
}

void TransformExtension::scaleX(Transform* t, float x) {
    // Multiplies what is there: 2 with a factor of 1.5 gives 3. A factor of 0 cannot be undone by
    // scaling again, only by setting the scale.
    EditScale(t, [&](Vector3& v) { v.x *= x; });
}
void TransformExtension::scaleY(Transform* t, float y) {
    EditScale(t, [&](Vector3& v) { v.y *= y; });
}
void TransformExtension::scaleZ(Transform* t, float z) {
    EditScale(t, [&](Vector3& v) { v.z *= z; });
}
void TransformExtension::scaleXY(Transform* t, float x, float y) {
    EditScale(t, [&](Vector3& v) { v.x *= x, v.y *= y; });
}
void TransformExtension::scaleYZ(Transform* t, float y, float z) {
    EditScale(t, [&](Vector3& v) { v.y *= y, v.z *= z; });
}
void TransformExtension::scaleXZ(Transform* t, float x, float z) {
    EditScale(t, [&](Vector3& v) { v.x *= x, v.z *= z; });
}
void TransformExtension::scaleXYZ(Transform* t, float x, float y, float z) {
    EditScale(t, [&](Vector3& v) { v *= Vector3(x, y, z); });
}

void TransformExtension::flipX(Transform* t) {
    // A flip is a scaling by -1, so the size stays and a second flip restores the first: 2, then
    // -2, then 2.
    scaleX(t, -1);
}
void TransformExtension::flipY(Transform* t) {
    scaleY(t, -1);
}
void TransformExtension::flipZ(Transform* t) {
    scaleZ(t, -1);
}
void TransformExtension::flipXY(Transform* t) {
    scaleXY(t, -1, -1);
}
void TransformExtension::flipYZ(Transform* t) {
    scaleYZ(t, -1, -1);
}
void TransformExtension::flipXZ(Transform* t) {
    scaleXZ(t, -1, -1);
}
void TransformExtension::flipXYZ(Transform* t) {
    scaleXYZ(t, -1, -1, -1);
}

void TransformExtension::resetFilpXYZ(Transform* t) {
    // Strips the signs and keeps the sizes: (-2, 3, -0.5) becomes (2, 3, 0.5). Unlike a flip,
    // calling it again changes nothing.
    EditScale(t, [](Vector3& v) { v = Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); });
}

void TransformExtension::setRotation(Transform* t, const Vector3& degrees) {
    t->SetEulerAngles(degrees);
}
void TransformExtension::setRotationX(Transform* t, float x) {
    // The one-angle calls do not add up: setRotationX with 30 and then setRotationY with 45 leaves
    // (0, 45, 0). Use setRotation to give several angles together.
    t->SetEulerAngles(Vector3(x, 0, 0));
}
void TransformExtension::setRotationY(Transform* t, float y) {
    t->SetEulerAngles(Vector3(0, y, 0));
}
void TransformExtension::setRotationZ(Transform* t, float z) {
    t->SetEulerAngles(Vector3(0, 0, z));
}

void TransformExtension::setLocalRotation(Transform* t, float x, float y, float z) {
    // Replaces the rotation relative to the parent, where setRotation replaces the one in the
    // world.
    t->SetLocalRotation(EulerRotation(x, y, z));
}
void TransformExtension::setLocalRotationX(Transform* t, float x) {
    t->SetLocalRotation(EulerRotation(x, 0, 0));
}
void TransformExtension::setLocalRotationY(Transform* t, float y) {
    t->SetLocalRotation(EulerRotation(0, y, 0));
}
void TransformExtension::setLocalRotationZ(Transform* t, float z) {
    t->SetLocalRotation(EulerRotation(0, 0, z));
}

void TransformExtension::rotateX(Transform* t, float degrees) {
    // Turns on from the present rotation, unlike the setters above: two calls with 30 turn it by
    // 60 in all.
    t->Rotate(engine::Vec3::right, degrees);
}
void TransformExtension::rotateY(Transform* t, float degrees) {
    t->Rotate(engine::Vec3::up, degrees);
}
void TransformExtension::rotateZ(Transform* t, float degrees) {
    t->Rotate(engine::Vec3::forward, degrees);
}

std::vector<Transform*> TransformExtension::getChilds(Transform* t) {
    // The false leaves inactive objects out; SetChildColor passes true to the same call to take
    // them in.
    return t->GetSceneObject()->CollectInTree<Transform>(false);
}

void TransformExtension::resetLocal(Transform* t) {
    t->SetLocalPosition(engine::Vec3::zero);
    t->SetLocalRotation(engine::Quat::identity);
    t->SetLocalScale(engine::Vec3::one);
}

void TransformExtension::resetGlobal(Transform* t) {
    t->SetPosition(engine::Vec3::zero);
    t->SetRotation(engine::Quat::identity);
    // Only the local scale is reset, so under a parent scaled by 2 the object still shows at
    // double size.
    t->SetLocalScale(engine::Vec3::one);
}

void TransformExtension::ResetParent(Transform* ts, Transform* parent) {
    ResetParent(ts, parent, engine::Vec3::zero);
}

void TransformExtension::ResetParent(Transform* ts, Transform* parent, const Vector3& pos) {
    // Without a parent the transform stays under the one it has; it is not detached.
    if (parent) ts->SetParent(parent, false);
    resetLocal(ts);
    // Must follow resetLocal, which zeroes the local position and would wipe out `pos`.
    ts->SetLocalPosition(pos);
}
