/*
 * Answers ray, sphere sweep and closest point questions about colliders by plain geometry.
 * MakeWorldShape first folds scale, centre and minimum sizes into a WorldShape; the queries then
 * take their input into the shape's own frame, where it is centred and axis-aligned, and turn the
 * result back. SweepSphere builds on RayPrimitive by growing the shape and shrinking the sphere to
 * a point. Directions must have unit length, because the ray parameter is used directly as a
 * distance. Rays and sweeps return false for a mesh; only ClosestPointOnShape reads triangles.
 */
#include "engine/physics/detail/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

Vector3 AxisVector(int axis) {
    return axis == 0 ? Vec3::right : axis == 2 ? Vec3::forward : Vec3::up;
}

// Ray against a sphere in the sphere's frame; false when the origin is inside or the ray misses.
bool RaySphereLocal(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxDistance,
                    float& t) {
    const Vector3 m = o - c;
    const float b = glm::dot(m, d);
    // The distance solves t*t + 2*b*t + cc = 0, with no factor on t*t because d has unit length.
    // From 5 away, straight at a sphere of radius 1, b = -5 and cc = 24, so disc = 1 and t = 4.
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0) return false;
    // The origin is outside and heading away, so no root lies ahead.
    if (b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0 && t <= maxDistance;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule that has shrunk to a sphere has a segment of zero length, which would divide by
    // zero; the answer is then a.
    const float t = len2 > 0 ? Maths::ClampUnit(glm::dot(p - a, ab) / len2) : 0.0f;
    return a + ab * t;
}

}  // namespace

Quaternion SafeRotation(const Quaternion& q) {
    const float len = glm::length(q);
    // The comparison fails for a zero quaternion and for a length that is not a number, and
    // isfinite stops an infinite one; each of them gives the identity.
    return len > 1e-6f && std::isfinite(len) ? q / len : Quat::identity;
}

WorldShape MakeWorldShape(const ColliderGeometry& g, const Vector3& objectPosition,
                          const Quaternion& objectRotation, const Vector3& lossyScale) {
    // Sizes use the scale without its sign, while the centre below keeps it, so a mirrored object
    // has its collider on the mirrored side.
    const Vector3 s{std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
    WorldShape w;
    w.kind = g.kind;
    w.rotation = objectRotation;
    w.position = objectPosition + objectRotation * (g.center * lossyScale);
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            w.halfExtents = glm::max(glm::abs(g.size) * s * 0.5f, Vector3(kMinShapeSize));
            break;
        case ColliderGeometry::Kind::Sphere:
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            w.radius = std::max(std::fabs(g.radius) * std::max({s.x, s.y, s.z}), kMinShapeSize);
            break;
        case ColliderGeometry::Kind::Capsule: {
            const int axis = std::clamp(g.direction, 0, 2);
            const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            // The radius follows the larger of the two scales across the capsule's axis; the
            // height follows the one along it.
            const float across = axis == 0   ? MaxAbs(s.y, s.z)
                                 : axis == 1 ? MaxAbs(s.x, s.z)
                                             : MaxAbs(s.x, s.y);
            w.axis = axis;
            w.radius = std::max(std::fabs(g.radius) * across, kMinShapeSize);
            const float height = std::fabs(g.height) * along;
            // The height includes both caps: 2 high with radius 0.5 leaves a half segment of 0.5.
            // When the caps use up the whole height this is 0 and the capsule acts as a sphere.
            w.halfSegment = std::max(0.0f, height * 0.5f - w.radius);
            break;
        }
        case ColliderGeometry::Kind::Mesh:
            // A mesh ignores the centre set above and keeps the signed scale for its vertices. The
            // mesh pointer is borrowed, so the geometry's mesh must outlive the returned shape.
            w.position = objectPosition;
            w.mesh = g.mesh.get();
            w.meshScale = lossyScale;
            w.convex = g.convex;
            break;
    }
    return w;
}

// Tests the ray in the shape's frame. An origin inside or on the shape counts as a miss, and
// distance and normal are written only on a hit.
bool RayPrimitive(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                  float& distance, Vector3& normal) {
    const Quaternion inv = Quat::Inverse(shape.rotation);
    const Vector3 o = inv * (origin - shape.position);
    const Vector3 d = inv * direction;
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box: {
            const Vector3 h = shape.halfExtents;
            if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
            // The ray is in the box while it is between the faces of all three axes, that is from
            // the latest entry, tNear, to the earliest exit, tFar. With h.z = 1, o.z = -5 and d.z
            // = 1 the z axis gives 4 and 6, so a ray down the middle hits at 4.
            float tNear = -std::numeric_limits<float>::infinity();
            float tFar = std::numeric_limits<float>::infinity();
            int nearAxis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to these faces would divide by almost zero; it misses unless it
                // already runs between them.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (o[i] < -h[i] || o[i] > h[i]) return false;
                    continue;
                }
                float t1 = (-h[i] - o[i]) / d[i];
                float t2 = (h[i] - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tNear) {
                    tNear = t1;
                    nearAxis = i;
                }
                tFar = std::min(tFar, t2);
                if (tNear > tFar) return false;
            }
            // A negative tNear means that the box lies behind the origin; nearAxis is still -1
            // when the direction is zero on all axes.
            if (nearAxis < 0 || tNear < 0 || tNear > maxDistance) return false;
            Vector3 n{0, 0, 0};
            // The face hit belongs to the axis entered last, and its normal points against the
            // ray.
            n[nearAxis] = d[nearAxis] > 0 ? -1.0f : 1.0f;
            distance = tNear;
            normal = shape.rotation * n;
            return true;
        }
        case ColliderGeometry::Kind::Sphere: {
            float t = 0;
            if (!RaySphereLocal(o, d, Vec3::zero, shape.radius, maxDistance, t)) return false;
            distance = t;
            normal = shape.rotation * Vec3::Normalized(o + d * t);
            return true;
        }
        case ColliderGeometry::Kind::Capsule: {
            const Vector3 axis = AxisVector(shape.axis);
            const Vector3 a = axis * -shape.halfSegment;
            const Vector3 b = axis * shape.halfSegment;
            const float r = shape.radius;
            if (glm::length(o - ClosestOnSegment(o, a, b)) <= r) return false;
            float best = std::numeric_limits<float>::infinity();
            Vector3 bestNormal{0, 0, 0};
            // The side: the ray against the infinite cylinder, kept where it lies between the caps.
            const Vector3 dPerp = d - axis * glm::dot(d, axis);
            const Vector3 oPerp = o - axis * glm::dot(o, axis);
            const float qa = glm::dot(dPerp, dPerp);
            // A ray along the axis has almost no part across it and can only meet the caps.
            if (qa > 1e-12f) {
                const float qb = glm::dot(oPerp, dPerp);
                const float qc = glm::dot(oPerp, oPerp) - r * r;
                // qb is half the usual middle coefficient, so the factors 4 and 2 of the quadratic
                // formula drop out.
                const float disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    const float t = (-qb - std::sqrt(disc)) / qa;
                    const float along = glm::dot(o + d * t, axis);
                    if (t >= 0 && std::fabs(along) <= shape.halfSegment) {
                        best = t;
                        bestNormal = Vec3::Normalized(oPerp + dPerp * t);
                    }
                }
            }
            // Whole spheres are tested although half of each lies within the cylinder: the
            // smallest t of side and caps is where the ray first enters any of them.
            for (const Vector3& cap : {a, b}) {
                float t = 0;
                if (RaySphereLocal(o, d, cap, r, maxDistance, t) && t < best) {
                    best = t;
                    bestNormal = Vec3::Normalized(o + d * t - cap);
                }
            }
            // The cap hits were already held to maxDistance, the side hit was not.
            if (best > maxDistance) return false;
            distance = best;
            normal = shape.rotation * bestNormal;
            return true;
        }
        case ColliderGeometry::Kind::Mesh:
            return false;
    }
    return false;
}

namespace {

// The outward direction from a box, sphere or capsule (in its own frame) at a point touching it;
// zero when the point sits on the shape's core where no direction stands out.
Vector3 OutwardLocal(const WorldShape& shape, const Vector3& p) {
    Vector3 core{0, 0, 0};
    if (shape.kind == ColliderGeometry::Kind::Box) {
        core = glm::clamp(p, -shape.halfExtents, shape.halfExtents);
        if (core == p) {  // inside: out through the nearest face
            // The face with the least room wins: with half extents of 1, the point (0.9, 0, 0) has
            // room (0.1, 1, 1) and goes out along +x.
            const Vector3 room = shape.halfExtents - glm::abs(p);
            const int axis = room.x <= room.y && room.x <= room.z ? 0 : room.y <= room.z ? 1 : 2;
            Vector3 n{0, 0, 0};
            n[axis] = p[axis] < 0 ? -1.0f : 1.0f;
            return n;
        }
    } else if (shape.kind == ColliderGeometry::Kind::Capsule) {
        const Vector3 axis = AxisVector(shape.axis);
        core = ClosestOnSegment(p, axis * -shape.halfSegment, axis * shape.halfSegment);
    }
    const Vector3 out = p - core;
    const float len = glm::length(out);
    return len > 1e-6f ? out / len : Vector3(0, 0, 0);
}

// Zero anywhere inside a box but negative inside a sphere or capsule. SweepSphere only asks
// whether it is within the radius, so the difference does not matter there.
float DistanceLocal(const WorldShape& shape, const Vector3& p) {
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box:
            return glm::length(p - glm::clamp(p, -shape.halfExtents, shape.halfExtents));
        case ColliderGeometry::Kind::Capsule: {
            const Vector3 axis = AxisVector(shape.axis);
            return glm::length(p - ClosestOnSegment(p, axis * -shape.halfSegment, axis * shape.halfSegment)) -
                   shape.radius;
        }
        default:
            return glm::length(p) - shape.radius;
    }
}

}  // namespace

bool SweepSphere(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                 float radius, float slop, float& distance, Vector3& normal) {
    if (shape.kind == ColliderGeometry::Kind::Mesh) return false;
    const Quaternion inv = Quat::Inverse(shape.rotation);
    const Vector3 o = inv * (origin - shape.position);
    const Vector3 d = inv * direction;
    if (DistanceLocal(shape, o) <= radius) {
        const Vector3 n = OutwardLocal(shape, o);
        // The product is how far the whole sweep would press into the surface. A sphere that
        // slides along or leaves may go on: with a slop of 0.01 and a maxDistance of 1, a dot
        // product of -0.005 passes, while a straight push hits at distance 0. A zero normal gives
        // 0 and passes as well.
        if (-glm::dot(d, n) * maxDistance <= slop) return false;
        distance = 0;
        normal = shape.rotation * n;
        return true;
    }
    // From outside: the centre's ray against the shape grown by the radius.
    WorldShape grown = shape;
    grown.position = Vec3::zero;
    grown.rotation = Quat::identity;
    if (shape.kind != ColliderGeometry::Kind::Box) {
        // A sphere or capsule grown by the radius is the same kind of shape with a larger radius,
        // so one ray gives the answer.
        grown.radius += radius;
        if (!RayPrimitive(grown, o, d, maxDistance, distance, normal)) return false;
        normal = shape.rotation * normal;
        return true;
    }
    grown.halfExtents += Vector3(radius);
    float t = 0;
    Vector3 n{0, 0, 0};
    if (!RayPrimitive(grown, o, d, maxDistance, t, n)) return false;
    const Vector3 p = o + d * t;
    const Vector3 h = shape.halfExtents;
    // Counts the axes on which the hit lies beyond the original box. With h = 1 and radius 0.5, a
    // hit at (1.5, 0.4, 0) counts one and stands as a face hit, while (1.5, 1.2, 0) counts two and
    // lies where the grown box is too square.
    const int outside = (std::fabs(p.x) > h.x) + (std::fabs(p.y) > h.y) + (std::fabs(p.z) > h.z);
    if (outside > 1) {
        // Near an edge or corner the grown box is rounded: the twelve edges as capsules.
        float best = std::numeric_limits<float>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            const int b = (axis + 1) % 3, c = (axis + 2) % 3;
            for (const float sb : {-1.0f, 1.0f})
                for (const float sc : {-1.0f, 1.0f}) {
                    // An edge runs along one axis and sits at plus or minus h on the other two,
                    // which makes 3 * 4 = 12; the round ends of the capsules cover the corners.
                    WorldShape edge;
                    edge.kind = ColliderGeometry::Kind::Capsule;
                    edge.axis = axis;
                    edge.radius = radius;
                    edge.halfSegment = h[axis];
                    edge.position[b] = sb * h[b];
                    edge.position[c] = sc * h[c];
                    float te = 0;
                    Vector3 ne{0, 0, 0};
                    if (RayPrimitive(edge, o, d, maxDistance, te, ne) && te < best) {
                        best = te;
                        n = ne;
                    }
                }
        }
        // With every edge missed, the ray only cut through the square corner and passed the
        // rounded one.
        if (!(best <= maxDistance)) return false;
        t = best;
    }
    distance = t;
    normal = shape.rotation * n;
    return true;
}

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Region tests over the triangle's vertices, edges and face.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    // The dot products place p along ab and ac as seen from each corner. The corner regions are
    // ruled out first, then the edges, and what remains projects onto the face.
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 / (d1 - d3) is the fraction along the edge: for a = (0, 0, 0), b = (4, 0, 0) and p = (1,
    // -2, 0), d1 = 4 and d3 = -12 give 0.25, so the point is (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    // With almost no area the weights of the corners cannot be scaled to a sum of 1, so a corner
    // is returned instead.
    if (std::fabs(denom) < 1e-20f) return a;
    const float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

// A point inside a primitive or a convex mesh comes back as itself, as does any point for a mesh
// without triangles; a concave mesh gives its nearest surface point even for a point it encloses.
Vector3 ClosestPointOnShape(const WorldShape& shape, const Vector3& point) {
    const Quaternion inv = Quat::Inverse(shape.rotation);
    const Vector3 p = inv * (point - shape.position);
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box: {
            const Vector3 q = glm::clamp(p, -shape.halfExtents, shape.halfExtents);
            return shape.position + shape.rotation * q;
        }
        case ColliderGeometry::Kind::Sphere: {
            const float len = glm::length(p);
            // This also keeps a zero length out of the division below.
            if (len <= shape.radius) return point;
            return shape.position + shape.rotation * (p * (shape.radius / len));
        }
        case ColliderGeometry::Kind::Capsule: {
            const Vector3 axis = AxisVector(shape.axis);
            const Vector3 c = ClosestOnSegment(p, axis * -shape.halfSegment, axis * shape.halfSegment);
            const Vector3 off = p - c;
            const float len = glm::length(off);
            if (len <= shape.radius) return point;
            // Moves from the segment towards the point by exactly the radius: an offset of length
            // 4 with radius 1 is scaled by 0.25.
            return shape.position + shape.rotation * (c + off * (shape.radius / len));
        }
        case ColliderGeometry::Kind::Mesh: {
            if (!shape.mesh || shape.mesh->indices.size() < 3) return point;
            const auto& v = shape.mesh->vertices;
            const auto& idx = shape.mesh->indices;
            float best = std::numeric_limits<float>::infinity();
            Vector3 bestPoint = point;
            // Only a convex mesh starts as a candidate, since lying behind all faces proves
            // nothing for a concave one. One face with the point in front of it settles the matter
            // for good.
            bool inside = shape.convex;
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                const Vector3 a = v[idx[i]] * shape.meshScale, b = v[idx[i + 1]] * shape.meshScale,
                              c = v[idx[i + 2]] * shape.meshScale;
                const Vector3 q = ClosestPointOnTriangle(p, a, b, c);
                const float d2 = glm::dot(q - p, q - p);
                if (d2 < best) {
                    best = d2;
                    bestPoint = q;
                }
                // Outward faces (clockwise winding) all behind the point means it is inside.
                if (inside && glm::dot(glm::cross(b - a, c - a), p - a) > 0) inside = false;
            }
            if (inside) return point;
            // The search ran in the mesh's frame with the scale applied to the vertices, so only
            // rotation and position are left to put back.
            return shape.position + shape.rotation * bestPoint;
        }
    }
    return point;
}

}  // namespace engine::physics_detail
