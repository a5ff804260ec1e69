#pragma once
// Whether two vectors agree within a tolerance, each component on its own, for the engine's tests:
// EXPECT_TRUE(Near(a, b)) names both vectors when they do not.

#include "engine/math/Vector.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::test {

inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near ("
                                         << b.x << ", " << b.y << ", " << b.z << ") within " << eps;
}

} // namespace engine::test
