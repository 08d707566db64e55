/*
 * Turns collider geometry into a Bullet shape, together with the offset that places it and the
 * volume that weighs it. MakeWorldShape does the sizing for the primitives, while meshes are
 * scaled here vertex by vertex. The scale is baked into the result, so a new scale calls for a new
 * shape.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/detail/ShapeQueries.h"

namespace engine::physics_detail {
namespace {

// Hulls keep a thin margin: contacts stay stable while the shape grows by no more than this.
constexpr float kHullMargin = 0.005f;

}  // namespace

BuiltShape BuildShape(const ColliderGeometry& g, const Vector3& lossyScale, bool convexOnly) {
    BuiltShape out;
    // Placed at the origin without rotation, so the position that comes back is just the scaled
    // centre, or zero for a mesh.
    const WorldShape w = MakeWorldShape(g, Vec3::zero, Quat::identity, lossyScale);
    out.offset = w.position;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            out.shape = std::make_unique<btBoxShape>(ToBt(w.halfExtents));
            out.volume = 8 * w.halfExtents.x * w.halfExtents.y * w.halfExtents.z;
            break;
        case ColliderGeometry::Kind::Sphere:
            out.shape = std::make_unique<btSphereShape>(w.radius);
            out.volume = 4.0f / 3.0f * Maths::PI * w.radius * w.radius * w.radius;
            break;
        case ColliderGeometry::Kind::Capsule: {
            // Bullet takes the distance between the cap centres as the height, not the full
            // length.
            const float r = w.radius, h = 2 * w.halfSegment;
            if (w.axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (w.axis == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, h);
            // A cylinder plus two caps that make one sphere: r = 0.5 and h = 1 give about 0.785 +
            // 0.524 = 1.309.
            out.volume = Maths::PI * r * r * (h + 4.0f / 3.0f * r);
            break;
        }
        case ColliderGeometry::Kind::Mesh: {
            // Leaves the shape null and the volume 0, which callers must expect.
            if (!g.mesh || g.mesh->indices.size() < 3) break;
            const auto& v = g.mesh->vertices;
            const auto& idx = g.mesh->indices;
            Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const Vector3& p : v) {
                lo = glm::min(lo, p * lossyScale);
                hi = glm::max(hi, p * lossyScale);
            }
            // The bounding box serves as the volume; the minimum keeps a flat mesh from counting
            // as zero.
            const Vector3 ext = glm::max(hi - lo, Vector3(kMinShapeSize));
            out.volume = ext.x * ext.y * ext.z;
            if (g.convex || convexOnly) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds update, which recalcLocalAabb then does once
                // for all points.
                for (const Vector3& p : v) hull->addPoint(ToBt(p * lossyScale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(kHullMargin);
                out.shape = std::move(hull);
            } else {
                out.triangles = std::make_unique<btTriangleMesh>();
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
                    out.triangles->addTriangle(ToBt(v[idx[i]] * lossyScale), ToBt(v[idx[i + 1]] * lossyScale),
                                               ToBt(v[idx[i + 2]] * lossyScale));
                // The shape only points at the triangles, so they must live as long as it does.
                out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
            }
            break;
        }
    }
    return out;
}

}  // namespace engine::physics_detail
