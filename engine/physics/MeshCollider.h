#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh, or its convex hull when `convex` is set. On a rigidBody the hull is always used:
// moving bodies collide as convex shapes only.
class MeshCollider final : public Collider {
public:
    // A mesh with an index out of range, a vertex that is not a finite number, or an index count
    // that is not a multiple of three is refused with a log line and leaves the collider empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    void SetMeshAsset(std::shared_ptr<const CollisionMesh> mesh);
    std::shared_ptr<const CollisionMesh> GetMeshAsset() const { return mesh; }
    bool GetConvex() const { return convex; }
    void SetConvex(bool value);
    ColliderGeometry Geometry() const override;
    // convex, and the mesh from vertices ([x, y, z] each) and indices.
    void ReadFields(const FieldReader& fields) override;

private:
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
};

}  // namespace engine
