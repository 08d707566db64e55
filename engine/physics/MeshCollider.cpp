/*
 * Checks and stores the triangle mesh of a collider and hands it on as geometry. Both ways of
 * setting a mesh end in SetMeshAsset, which keeps either a checked mesh or none and then reports
 * the change.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = std::move(vertices);
    m->indices = std::move(indices);
    SetMeshAsset(std::move(m));
}

void MeshCollider::SetMeshAsset(std::shared_ptr<const CollisionMesh> value) {
    // A null mesh skips the checks and empties the collider without a log line. When several
    // checks fail, the last one names the problem.
    if (value) {
        const char* problem = nullptr;
        if (value->indices.size() % 3 != 0) problem = "its index count is not a multiple of three";
        for (const Vector3& v : value->vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                problem = "a vertex is not finite";
        // With 4 vertices the indices 0 to 3 pass and 4 is refused, so later code can index the
        // vertices directly.
        for (int i : value->indices)
            if (i < 0 || i >= static_cast<int>(value->vertices.size())) problem = "an index is out of range";
        if (problem) {
            Log::Error(std::string("MeshCollider: mesh refused, ") + problem +
                       "; the collider is empty: " + ObjectName());
            value.reset();
        }
    }
    // A refused mesh gets here as null, so the previous mesh is dropped too and the change must
    // still be reported.
    mesh = std::move(value);
    GeometryChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex == value) return;
    convex = value;
    GeometryChanged();
}

ColliderGeometry MeshCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Mesh;
    g.mesh = mesh;
    g.convex = convex;
    return g;
}

void MeshCollider::ReadFields(const FieldReader& fields) {
    Collider::ReadFields(fields);
    SetConvex(fields.ReadBool("convex", convex));
    // A bad element reads as an empty list, which SetMesh then refuses or leaves empty.
    if (fields.Has("vertices") || fields.Has("indices"))
        SetMesh(fields.ReadArray<Vector3>("vertices"), fields.ReadArray<int>("indices"));
}

}  // namespace engine
