/*
 * Turns a list of points into a path walked by distance. The constructor measures the path once
 * into a table of running lengths; Locate searches that table to turn a fraction of the length
 * into a piece and its parameter, and Piece or PieceTangent evaluates the curve there.
 */
#include "engine/tween/Spline.h"

#include <algorithm>

namespace engine {

Spline::Spline(std::vector<Vector3> pts, PathType pathType, int samplesPerPiece)
    : type(pathType), samples(std::max(1, samplesPerPiece)) {
    // A point given twice in a row adds nothing; kept, it would make a Catmull-Rom piece loop back.
    for (const Vector3& p : pts)
        if (points.empty() || Vec3::LengthSquared(p - points.back()) > 1e-12f) points.push_back(p);
    const int pieces = static_cast<int>(points.size()) - 1;
    if (pieces < 1) return;
    lengths.reserve(static_cast<std::size_t>(pieces * samples + 1));
    // The leading 0 gives every sample a predecessor, which Locate reads as index - 1.
    lengths.push_back(0.0f);
    Vector3 last = points.front();
    for (int p = 0; p < pieces; ++p) {
        for (int s = 1; s <= samples; ++s) {
            const Vector3 at = Piece(p, static_cast<float>(s) / static_cast<float>(samples));
            lengths.push_back(lengths.back() + Vec3::Distance(last, at));
            last = at;
        }
    }
}

Vector3 Spline::Piece(int p, float u) const {
    const Vector3& p1 = points[p];
    const Vector3& p2 = points[p + 1];
    if (type == PathType::Linear) return p1 + (p2 - p1) * u;
    const Vector3& p0 = points[std::max(0, p - 1)];
    const Vector3& p3 = points[std::min(static_cast<int>(points.size()) - 1, p + 2)];
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vector3 Spline::PieceTangent(int p, float u) const {
    const Vector3& p1 = points[p];
    const Vector3& p2 = points[p + 1];
    if (type == PathType::Linear) return p2 - p1;
    const Vector3& p0 = points[std::max(0, p - 1)];
    const Vector3& p3 = points[std::min(static_cast<int>(points.size()) - 1, p + 2)];
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
}

// Needs a path of positive length, which both callers check. With x at 0, 10 and 30, linear, and 2
// samples per piece, the table is 0, 5, 10, 20, 30; fraction 0.5 aims at 15, lands between entries
// 2 and 3, and gives piece 1 with u 0.25.
void Spline::Locate(float fraction, int& piece, float& u) const {
    const float target = std::clamp(fraction, 0.0f, 1.0f) * Length();
    // First sample at or past the target distance; zero-length stretches are skipped over.
    auto it = std::lower_bound(lengths.begin() + 1, lengths.end(), target);
    if (it == lengths.end()) --it;
    const int index = static_cast<int>(it - lengths.begin());  // 1-based sample index
    const float before = lengths[index - 1];
    const float span = *it - before;
    const float within = span > 0 ? (target - before) / span : 1.0f;
    const float sample = static_cast<float>(index - 1) + within;
    // Uses the sample before the target, so a hit exactly on a joint stays in the earlier piece
    // with u at 1.
    piece = std::min((index - 1) / samples, static_cast<int>(points.size()) - 2);
    u = std::clamp(sample / static_cast<float>(samples) - static_cast<float>(piece), 0.0f, 1.0f);
}

Vector3 Spline::PointAt(float fraction) const {
    if (points.empty()) return Vec3::zero;
    if (points.size() == 1 || Length() <= 0) return fraction >= 1.0f ? points.back() : points.front();
    // Returns the stored end point itself, free of rounding from the table or the curve.
    if (fraction >= 1.0f) return points.back();
    int piece = 0;
    float u = 0;
    Locate(fraction, piece, u);
    return Piece(piece, u);
}

Vector3 Spline::TangentAt(float fraction) const {
    if (points.size() < 2 || Length() <= 0) return Vec3::zero;
    int piece = 0;
    float u = 0;
    Locate(fraction, piece, u);
    return PieceTangent(piece, u);
}

}  // namespace engine
