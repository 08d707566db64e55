/*
 * Compares two vectors axis by axis within a tolerance, so a failure shows which component
 * differs.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace tween_test {

inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace tween_test
