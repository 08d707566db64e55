/*
 * Grows, tests and transforms boxes by working on their minimum and maximum corners, then storing
 * the result as a centre and half size.
 */
#include "engine/render/Bounds.h"

#include <algorithm>

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// Points exactly on a face count as inside.
bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    const Vector3 lo = Min(), hi = Max();
    Bounds out;
    // The bits of i pick low or high per axis. The first moved corner seeds the box, because a
    // default box sits at the origin and would stretch the result to it.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 moved = Vector3(m * Vector4(corner, 1.0f));
        if (i == 0)
            out = {moved, Vec3::zero};
        else
            out.Encapsulate(moved);
    }
    return out;
}

}  // namespace engine
