#pragma once

#include <vector>

#include "engine/core/Transform.h"

// Per-axis placement helpers on transforms; each takes the transform first. "set" and "translate" work
// on the world position, "Local" ones on the local position, scale ones on the local scale.
class TransformExtension {
public:
    using Transform = engine::Transform;
    using Vector3 = engine::Vector3;

    static void setX(Transform* t, float x);
    static void setY(Transform* t, float y);
    static void setZ(Transform* t, float z);
    static void setXY(Transform* t, float x, float y);
    static void setYZ(Transform* t, float y, float z);
    static void setXZ(Transform* t, float x, float z);

    static void translateX(Transform* t, float x);
    static void translateY(Transform* t, float y);
    static void translateZ(Transform* t, float z);
    static void translateXY(Transform* t, float x, float y);
    static void translateXZ(Transform* t, float x, float z);
    static void translateYZ(Transform* t, float y, float z);

    static void resetPosition(Transform* t);
    // Local position 0, local scale 1, local rotation identity.
    static void ResetTransfrom(Transform* t);

    static void setLocalX(Transform* t, float x);
    static void setLocalY(Transform* t, float y);
    static void setLocalZ(Transform* t, float z);
    static void setLocalXY(Transform* t, float x, float y);
    static void setLocalYZ(Transform* t, float y, float z);
    static void setLocalXZ(Transform* t, float x, float z);

    static void translateLocal(Transform* t, const Vector3& delta);
    static void translateLocalX(Transform* t, float x);
    static void translateLocalY(Transform* t, float y);
    static void translateLocalZ(Transform* t, float z);
    static void translateLocalXY(Transform* t, float x, float y);
    static void translateLocalXZ(Transform* t, float x, float z);
    static void translateLocalYZ(Transform* t, float y, float z);

    static void resetLocalPosition(Transform* t);

    static void setScaleX(Transform* t, float x);
    static void setScaleY(Transform* t, float y);
    static void setScaleZ(Transform* t, float z);
    static void setScaleXY(Transform* t, float x, float y);
    static void setScaleYZ(Transform* t, float y, float z);
    static void setScaleXZ(Transform* t, float x, float z);
    static void setScaleXYZ(Transform* t, float x, float y, float z);

    static void resetScale(Transform* t);

    // Multiply the named local scale components.
    static void scaleX(Transform* t, float x);
    static void scaleY(Transform* t, float y);
    static void scaleZ(Transform* t, float z);
    static void scaleXY(Transform* t, float x, float y);
    static void scaleYZ(Transform* t, float y, float z);
    static void scaleXZ(Transform* t, float x, float z);
    static void scaleXYZ(Transform* t, float x, float y, float z);

    // Negate the named local scale components.
    static void flipX(Transform* t);
    static void flipY(Transform* t);
    static void flipZ(Transform* t);
    static void flipXY(Transform* t);
    static void flipYZ(Transform* t);
    static void flipXZ(Transform* t);
    static void flipXYZ(Transform* t);
    // Every local scale component made positive.
    static void resetFilpXYZ(Transform* t);

    // World Euler angles in degrees; the one-angle forms zero the other two angles.
    static void setRotation(Transform* t, const Vector3& degrees);
    static void setRotationX(Transform* t, float x);
    static void setRotationY(Transform* t, float y);
    static void setRotationZ(Transform* t, float z);

    // Local rotation from Euler angles in degrees; the one-angle forms zero the other two angles.
    static void setLocalRotation(Transform* t, float x, float y, float z);
    static void setLocalRotationX(Transform* t, float x);
    static void setLocalRotationY(Transform* t, float y);
    static void setLocalRotationZ(Transform* t, float z);

    // Turn by that many degrees about the transform's own axis.
    static void rotateX(Transform* t, float degrees);
    static void rotateY(Transform* t, float degrees);
    static void rotateZ(Transform* t, float degrees);

    // The transform and those of its active descendants, depth first, itself first.
    static std::vector<Transform*> getChilds(Transform* t);

    static void resetLocal(Transform* t);
    // World position 0, world rotation identity, local scale 1.
    static void resetGlobal(Transform* t);
    // Puts `ts` under `parent` (when given) and resets its local placement (local position `pos`).
    static void ResetParent(Transform* ts, Transform* parent);
    static void ResetParent(Transform* ts, Transform* parent, const Vector3& pos);
};
