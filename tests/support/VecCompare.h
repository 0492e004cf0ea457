#pragma once
// Component-wise comparison of vectors, with the failing component named by gtest.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace hr::test {

inline void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline void expectNear(const Vec2& a, const Vec2& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace hr::test
