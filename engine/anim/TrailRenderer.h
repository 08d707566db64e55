#pragma once

#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

// A trail left behind a moving object, as state: late in every frame, while it emits, it adds its
// object's world position when that has moved `minVertexDistance` from the last point, and it
// drops points older than `time` seconds of game time.
class TrailRenderer final : public Renderer, private AnimSystem::Animated {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    void Clear() { points.clear(); }
    int PositionCount() const { return static_cast<int>(points.size()); }
    // Oldest first; an index outside the list logs and yields zero.
    Vector3 GetPosition(int index) const;
    std::vector<Vector3> GetPositions() const;

    // Renderer fields plus "time", "minVertexDistance", "emitting", "startWidth", "endWidth".
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    struct Point {
        Vector3 position;
        float born;
    };
    void AdvanceFrame(float deltaTime) override;
    std::vector<Point> points;
};

}  // namespace engine
