#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SpriteGeometry.h"

namespace hr::test {
namespace {

float area(const std::vector<QuadVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

TEST(SpriteGeometryTest, FilledAreaFollowsTheFillAmount) {
    for (bool radial : {false, true})
        for (float fill : {0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "radial " << radial << " fill " << fill);
            auto tris = filledQuad(fill, radial);
            ASSERT_EQ(tris.size() % 3, 0u);
            // A radial pie over a square is not proportional between corners; at the quarters
            // it is exact, elsewhere close.
            EXPECT_NEAR(area(tris), fill, radial ? 0.06f : 1e-5f);
        }
    EXPECT_TRUE(filledQuad(0, false).empty());
    EXPECT_TRUE(filledQuad(-1, true).empty());
    EXPECT_NEAR(area(filledQuad(2.0f, true)), 1.0f, 1e-5f);  // clamped to full
}

TEST(SpriteGeometryTest, HorizontalFillKeepsTheLeftPartWithMatchingUv) {
    auto tris = filledQuad(0.3f, false);
    for (const QuadVertex& v : tris) {
        EXPECT_LE(v.position.x, -0.2f + 1e-5f);
        EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-6f);
        EXPECT_NEAR(v.uv.y, 0.5f - v.position.y, 1e-6f);  // v = 0 at the top row
    }
}

TEST(SpriteGeometryTest, RadialFillStartsAtTheTopAndRunsClockwise) {
    // A quarter pie covers the top-right quadrant only.
    for (const QuadVertex& v : filledQuad(0.25f, true)) {
        EXPECT_GE(v.position.x, -1e-5f);
        EXPECT_GE(v.position.y, -1e-5f);
    }
}

}  // namespace
}  // namespace hr::test
