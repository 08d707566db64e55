#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` edge lengths centred on `center`, in the object's local space.
class BoxCollider final : public Collider {
public:
    Vector3 GetCenter() const { return center; }
    void SetCenter(const Vector3& value);
    Vector3 GetSize() const { return size; }
    void SetSize(const Vector3& value);
    ColliderGeometry Geometry() const override;
    void ReadFields(const FieldReader& fields) override;

private:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
};

}  // namespace engine
