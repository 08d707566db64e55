/*
 * Records where an object has been by sampling its world position on each frame update. Activation
 * registers the component with AnimSystem and deactivation takes it out; in between, AdvanceFrame
 * drops old points and appends new ones at the back of one list. The getters hand out copies from
 * that list.
 */
#include "engine/anim/TrailRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void TrailRenderer::OnActivated() {
    AnimSystem::Get().Add(this, this, /*late=*/true);
}

void TrailRenderer::OnDeactivated() {
    AnimSystem::Forget(this);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("TrailRenderer: no position " + std::to_string(index));
        return Vec3::zero;
    }
    return points[index].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(p.position);
    return out;
}

void TrailRenderer::AdvanceFrame(float) {
    const float now = Time::GetTime();
    // Expiry runs before the emitting test, so a trail that has stopped emitting still shrinks.
    // With `time` 5, a point born at 10 goes once the clock reads 15.
    std::erase_if(points, [&](const Point& p) { return now - p.born >= time; });
    if (!emitting) return;
    const Vector3 here = GetTransform()->GetPosition();
    // The empty test must come first, as back() on an empty vector is undefined.
    if (points.empty() || Vec3::Distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, now});
}

void TrailRenderer::ReadFields(const FieldReader& fields) {
    Renderer::ReadFields(fields);
    time = fields.ReadFloat("time", time);
    minVertexDistance = fields.ReadFloat("minVertexDistance", minVertexDistance);
    emitting = fields.ReadBool("emitting", emitting);
    startWidth = fields.ReadFloat("startWidth", startWidth);
    endWidth = fields.ReadFloat("endWidth", endWidth);
}

}  // namespace engine
