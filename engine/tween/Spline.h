#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

// A path through points, walked at constant speed: a fraction of the path is that fraction of
// its length. Catmull-Rom paths pass through every point and their end points serve as their own
// outer controls; a point repeated right after itself counts once.
class Spline {
public:
    Spline() = default;
    Spline(std::vector<Vector3> points, PathType type, int samplesPerPiece = 16);

    // The point at `fraction` (clamped to 0..1) of the path's length.
    Vector3 PointAt(float fraction) const;
    // The direction of travel there (not normalised; zero where the path does not move).
    Vector3 TangentAt(float fraction) const;
    float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }
    const std::vector<Vector3>& Points() const { return points; }

private:
    Vector3 Piece(int piece, float u) const;
    Vector3 PieceTangent(int piece, float u) const;
    // The piece and its parameter at `fraction` of the length.
    void Locate(float fraction, int& piece, float& u) const;

    std::vector<Vector3> points;
    PathType type = PathType::Linear;
    int samples = 16;
    std::vector<float> lengths;  // path length at each sample, samples per piece, from 0
};

}  // namespace engine
