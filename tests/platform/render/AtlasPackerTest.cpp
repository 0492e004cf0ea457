/*
 * Fills a 128 by 128 atlas until an insert fails, then checks that the placed rectangles stay
 * inside and apart, and that clearing makes room again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/AtlasPacker.h"

namespace hr::test {
namespace {

bool overlap(const AtlasRect& a, const AtlasRect& b) {
    // Strict comparisons let rectangles share an edge: one at x 0 with width 20 and one at x 20 do
    // not overlap, since 20 < 20 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(AtlasPackerTest, PlacesRectanglesInsideWithoutOverlapUntilFull) {
    AtlasPacker packer(128, 128, 2);
    std::vector<AtlasRect> placed;
    while (auto r = packer.insert(20 + int(placed.size() % 3) * 7, 18)) placed.push_back(*r);
    ASSERT_GT(placed.size(), 10u);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_GE(placed[i].x, 0);
        EXPECT_LE(placed[i].x + placed[i].width, 128);
        EXPECT_LE(placed[i].y + placed[i].height, 128);
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(placed[i], placed[j])) << i << " " << j;
    }
    EXPECT_FALSE(packer.insert(20, 18));
    packer.clear();
    EXPECT_TRUE(packer.insert(20, 18));
    EXPECT_FALSE(packer.insert(200, 10));  // never fits
}

}  // namespace
}  // namespace hr::test
