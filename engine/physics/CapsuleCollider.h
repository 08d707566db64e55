#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (`direction` 0 x, 1 y, 2 z); `height` runs from end to end and is
// never less than the diameter.
class CapsuleCollider final : public Collider {
public:
    Vector3 GetCenter() const { return center; }
    void SetCenter(const Vector3& value);
    float GetRadius() const { return radius; }
    void SetRadius(float value);
    float GetHeight() const { return height; }
    void SetHeight(float value);
    int GetDirection() const { return direction; }
    void SetDirection(int value);
    ColliderGeometry Geometry() const override;
    void ReadFields(const FieldReader& fields) override;

private:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
