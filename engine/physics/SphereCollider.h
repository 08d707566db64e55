#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center` in the object's local space; the largest scale axis scales the radius.
class SphereCollider final : public Collider {
public:
    Vector3 GetCenter() const { return center; }
    void SetCenter(const Vector3& value);
    float GetRadius() const { return radius; }
    void SetRadius(float value);
    ColliderGeometry Geometry() const override;
    void ReadFields(const FieldReader& fields) override;

private:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
};

}  // namespace engine
