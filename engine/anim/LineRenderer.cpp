/*
 * Keeps a polyline's points and styling for others to read. The number of points changes through
 * the count, the whole-list setter or ReadFields, while single-point access is checked against the
 * current count, so the count has to be set before points are filled in.
 */
#include "engine/anim/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Clamped before the cast, because a negative count would turn into a huge unsigned size.
    // Shrinking drops points from the end.
    positions.resize(static_cast<std::size_t>(std::max(0, count)), Vec3::zero);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= GetPositionCount()) {
        Log::Error("LineRenderer on '" + GetSceneObject()->GetName() + "': no position " +
                   std::to_string(index));
        return Vec3::zero;
    }
    return positions[index];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= GetPositionCount()) {
        Log::Error("LineRenderer on '" + GetSceneObject()->GetName() + "': no position " +
                   std::to_string(index) + " to set (there are " + std::to_string(positions.size()) + ")");
        return;
    }
    positions[index] = position;
}

void LineRenderer::ReadFields(const FieldReader& fields) {
    Renderer::ReadFields(fields);
    // Current values serve as the defaults, so fields that are absent keep what was set before.
    positions = fields.ReadArray<Vector3>("positions", positions);
    useWorldSpace = fields.ReadBool("useWorldSpace", useWorldSpace);
    loop = fields.ReadBool("loop", loop);
    startWidth = fields.ReadFloat("startWidth", startWidth);
    endWidth = fields.ReadFloat("endWidth", endWidth);
    startColor = fields.ReadColor("startColor", startColor);
    endColor = fields.ReadColor("endColor", endColor);
}

}  // namespace engine
