// Euler turns: the same bits as the three axis turns they are made of (z, then x, then y), for
// turns about one axis, about several, and for angles of +0 and -0 (which must not be confused).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/core/Math.h"

namespace hr {
namespace {

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

TEST(MathTest, EulerTurnsAreTheirThreeAxisTurnsToTheBit) {
    const Vec3 cases[] = {{0, 0, 0},      {0, 0, 7},       {0, 0, -7},    {0, 0, -0.0f},   {0, 90, 0},
                          {0, -0.0f, 0},  {-0.0f, 0, 45},  {30, 0, 0},    {12.5f, -40, 3}, {180, 270, -360},
                          {0, 1e-30f, 0}, {-90, 0, -0.0f}, {0.001f, 0, 0}};
    for (const Vec3& d : cases) {
        const Quat made = Quat::euler(d);
        const Quat composed = Quat::angleAxis(d.y, Vec3::up()) * Quat::angleAxis(d.x, Vec3::right()) *
                              Quat::angleAxis(d.z, Vec3::forward());
        EXPECT_EQ(bits(made.x), bits(composed.x)) << d.x << " " << d.y << " " << d.z;
        EXPECT_EQ(bits(made.y), bits(composed.y)) << d.x << " " << d.y << " " << d.z;
        EXPECT_EQ(bits(made.z), bits(composed.z)) << d.x << " " << d.y << " " << d.z;
        EXPECT_EQ(bits(made.w), bits(composed.w)) << d.x << " " << d.y << " " << d.z;
    }
}

}  // namespace
}  // namespace hr
