/*
 * These tests check the median helper and the text summary built from per-frame figures.
 */
#include <gtest/gtest.h>

#include "backends/sdl/RunStats.h"

namespace hr::test {
namespace {

TEST(RunStatsTest, MedianOfOddEvenAndEmpty) {
    EXPECT_EQ(RunStats::median({5, 1, 9}), 5);
    // Sorted this is 1, 2, 4, 9; an even count averages the middle two, 2 and 4.
    EXPECT_EQ(RunStats::median({4, 1, 9, 2}), 3);
    EXPECT_EQ(RunStats::median({}), 0);
}

TEST(RunStatsTest, SummaryNamesMediansAndMaximum) {
    RunStats s;
    // Each column has its own median: 41 draw calls comes from the third frame, 0.250 ms
    // submitting from the first.
    s.add(40, 9000, 10.0, 0.50, 0.25);
    s.add(44, 9500, 30.0, 0.90, 0.75);
    s.add(41, 9100, 12.0, 0.60, 0.125);
    std::string line = s.summary();
    EXPECT_NE(line.find("renderer CPU/frame median 0.600 ms building draws + 0.250 ms submitting"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("3 frames"), std::string::npos) << line;
    EXPECT_NE(line.find("draw calls/frame median 41 (max 44)"), std::string::npos) << line;
    EXPECT_NE(line.find("triangles/frame median 9100"), std::string::npos) << line;
    EXPECT_NE(line.find("frame time median 12.00 ms"), std::string::npos) << line;
}

}  // namespace
}  // namespace hr::test
