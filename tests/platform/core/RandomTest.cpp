/*
 * Checks the seeded generator's bounds, repeatability and spread. Each generator gets a fixed
 * seed, so the statistical checks give the same result on every run.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace hr {
namespace {

TEST(RandomTest, WholeNumbersIncludeBothEndsUnlessExcluded) {
    Random r(3);
    std::set<int> inclusive, exclusive;
    for (int i = 0; i < 2000; ++i) {
        inclusive.insert(r.range(-2, 3));
        exclusive.insert(r.rangeExclusive(4444, 4448));
    }
    // Comparing whole sets shows both that each value turns up and that nothing outside does.
    EXPECT_EQ(inclusive, (std::set<int>{-2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(exclusive, (std::set<int>{4444, 4445, 4446, 4447}));
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty range yields its lower bound.
    EXPECT_EQ(r.rangeExclusive(5, 5), 5);
}

TEST(RandomTest, RealsStayBetweenTheirBounds) {
    Random r(9);
    float lo = 10, hi = -10;
    for (int i = 0; i < 5000; ++i) {
        float v = r.range(0.01f, 1.78f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float n = r.range(-0.3f, 0.11f);
        ASSERT_GE(n, -0.3f);
        ASSERT_LE(n, 0.11f);
    }
    EXPECT_GE(lo, 0.01f);
    EXPECT_LE(hi, 1.78f);
    // About 113 of the 5000 draws should fall within 0.04 of each end.
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 1.74f);
}

TEST(RandomTest, TheSeedFixesTheSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int va = a.range(0, 1000000);
        EXPECT_EQ(va, b.range(0, 1000000));
        differs |= va != c.range(0, 1000000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, DrawsAreRoughlyUniform) {
    Random r(5);
    int counts[5] = {};
    for (int i = 0; i < 50000; ++i) ++counts[r.range(0, 4)];
    // The standard deviation is about 89, so 500 leaves ample room.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

}  // namespace
}  // namespace hr
