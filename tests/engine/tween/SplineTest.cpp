#include <gtest/gtest.h>

#include "engine/tween/Spline.h"
#include "tests/engine/tween/ExpectVector.h"

using namespace engine;
using tween_test::ExpectNear;

namespace {

TEST(SplineTest, LinearPathWalksAtConstantSpeedAcrossUnevenPieces) {
    // 1 m then 3 m: a quarter of the way is the first corner.
    const Spline s({{0, 0, 0}, {1, 0, 0}, {1, 0, 3}}, PathType::Linear);
    EXPECT_FLOAT_EQ(s.Length(), 4.0f);
    ExpectNear(s.PointAt(0.0f), {0, 0, 0});
    ExpectNear(s.PointAt(0.125f), {0.5f, 0, 0});
    ExpectNear(s.PointAt(0.25f), {1, 0, 0});
    ExpectNear(s.PointAt(0.5f), {1, 0, 1});
    ExpectNear(s.PointAt(1.0f), {1, 0, 3});
    ExpectNear(s.PointAt(2.0f), {1, 0, 3});
    ExpectNear(Vec3::Normalized(s.TangentAt(0.6f)), {0, 0, 1});
}

TEST(SplineTest, CatmullRomPassesThroughEveryPointAndEndsExactly) {
    const std::vector<Vector3> pts = {{0, 0, 0}, {2, 1, 0}, {4, 0, 2}, {6, 3, 2}};
    const Spline s(pts, PathType::CatmullRom, 64);
    ExpectNear(s.PointAt(0.0f), pts.front());
    ExpectNear(s.PointAt(1.0f), pts.back());
    // Every inner point lies on the path: the closest sample reaches it.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        float best = 1e9f;
        for (int k = 0; k <= 2000; ++k) best = std::min(best, Vec3::Distance(s.PointAt(k / 2000.0f), pts[i]));
        EXPECT_LT(best, 0.02f) << "point " << i;
    }
    EXPECT_GT(s.Length(), Vec3::Distance(pts.front(), pts.back()));
}

TEST(SplineTest, RepeatedPointsCountOnceAndDegeneratePathsStayPut) {
    // A hop with doubled end controls, as an arc from S over A to E.
    const Vector3 S{0, 0, 0}, A{5, 4, 0}, E{10, 0, 0};
    const Spline hop({S, S, A, E, E}, PathType::CatmullRom, 32);
    const Spline plain({S, A, E}, PathType::CatmullRom, 32);
    EXPECT_FLOAT_EQ(hop.Length(), plain.Length());
    for (float f : {0.1f, 0.5f, 0.9f}) ExpectNear(hop.PointAt(f), plain.PointAt(f), 1e-5f);
    EXPECT_GT(hop.PointAt(0.5f).y, 3.0f);
    // It never swings back behind its start.
    for (int k = 0; k <= 100; ++k) EXPECT_GE(hop.PointAt(k / 100.0f).x, -1e-4f);

    const Spline still({{1, 2, 3}, {1, 2, 3}}, PathType::CatmullRom);
    EXPECT_FLOAT_EQ(still.Length(), 0.0f);
    ExpectNear(still.PointAt(0.5f), {1, 2, 3});
    ExpectNear(still.TangentAt(0.5f), {0, 0, 0});
    const Spline empty({}, PathType::Linear);
    ExpectNear(empty.PointAt(0.5f), {0, 0, 0});
}

}  // namespace
