#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A polyline through its positions, as state. Positions are in world space unless
// `useWorldSpace` is off (then in the object's own space).
class LineRenderer final : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int GetPositionCount() const { return static_cast<int>(positions.size()); }
    // New positions are zero; a negative count is taken as 0.
    void SetPositionCount(int count);
    // An index outside 0..count-1 logs; the getter then yields zero and the setter does nothing.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& GetPositions() const { return positions; }
    void SetPositions(std::vector<Vector3> value) { positions = std::move(value); }

    // Renderer fields plus "positions", "useWorldSpace", "loop", "startWidth", "endWidth",
    // "startColor", "endColor".
    void ReadFields(const FieldReader& fields) override;

private:
    std::vector<Vector3> positions;
};

}  // namespace engine
