#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/CornerGrid.h"

namespace hr::physics {
namespace {

struct Box {
    float minX, minY, minZ, maxX, maxY, maxZ;
};

bool overlap(const Box& p, const Box& q) {
    return p.minX <= q.maxX && q.minX <= p.maxX && p.minY <= q.maxY && q.minY <= p.maxY && p.minZ <= q.maxZ &&
           q.minZ <= p.maxZ;
}

// A caller keeps what it reads per pair in the grid's filed order, from forEachFiled, and reads it
// back by the places the item pair walk names: every filed footprint must be listed once, in the
// order added, and its place must be the one the walk uses for it, so the pairs come out as the
// slot pairs do, in the same order, and as many as overlap.
TEST(CornerGridTest, FiledPlacesNameTheFootprintsThePairWalkMeets) {
    for (int count : {1, 7, 60, 500}) {
        std::mt19937 rng(uint32_t(count) * 17u + 3u);
        std::uniform_real_distribution<float> at(-6.0f, 6.0f), size(0.1f, 0.9f), height(0.0f, 1.0f);
        std::vector<Box> all;
        for (int i = 0; i < count; ++i) {
            const float x = at(rng), y = height(rng), z = at(rng), s = size(rng);
            all.push_back({x, y, z, x + s, y + 0.5f, z + s});
        }
        CornerGrid grid;
        grid.setCellSize(1.0f);
        grid.begin();
        // Every other slot is filed, so slots and places differ from the added order's numbers.
        std::vector<uint32_t> added;
        for (uint32_t i = 0; i < all.size(); ++i) {
            const Box& b = all[i];
            if (i % 2 == 1 || !grid.fits(b.minX, b.minZ, b.maxX, b.maxZ)) continue;
            grid.add(i, b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ);
            added.push_back(i);
        }
        grid.finish();

        std::vector<uint32_t> listed;
        std::vector<uint32_t> slotAt(added.size(), ~0u);
        grid.forEachFiled([&](uint32_t slot, uint32_t place) {
            listed.push_back(slot);
            ASSERT_LT(place, slotAt.size());
            EXPECT_EQ(slotAt[place], ~0u) << "place " << place << " given twice";
            slotAt[place] = slot;
        });
        EXPECT_EQ(listed, added);

        std::vector<std::pair<uint32_t, uint32_t>> bySlot, byPlace;
        grid.forEachOverlappingPair([&](uint32_t a, uint32_t b) { bySlot.push_back({a, b}); });
        grid.forEachOverlappingItemPair(0, grid.cells().size(), [&](uint32_t p, uint32_t q) {
            byPlace.push_back({std::min(slotAt[p], slotAt[q]), std::max(slotAt[p], slotAt[q])});
        });
        EXPECT_EQ(byPlace, bySlot) << count << " footprints";

        size_t overlapping = 0;
        for (size_t x = 0; x < added.size(); ++x)
            for (size_t y = x + 1; y < added.size(); ++y)
                overlapping += overlap(all[added[x]], all[added[y]]);
        EXPECT_EQ(bySlot.size(), overlapping) << count << " footprints";
    }
}

// Each filing takes footprints up to a little (a quarter) wider than the median width of the
// filing before: the median must follow the widths when it moves, and hold when it stays.
TEST(CornerGridTest, EachFilingTakesUpToALittleWiderThanTheMedianOfTheOneBefore) {
    CornerGrid grid;
    grid.setCellSize(1.0f);
    auto file = [&](const std::vector<float>& widths) {
        std::vector<bool> taken;
        grid.begin();
        float x = 0;
        for (float w : widths) {
            taken.push_back(grid.fits(x, 0, x + w, w));
            x += 2;
        }
        grid.finish();
        return taken;
    };
    const float s = 0.2f, b = 0.4f, w = 0.45f;
    // The first filing knows no median yet: everything narrower than a cell is taken.
    EXPECT_EQ(file({s, s, s, s, s, b, b, b, b}), std::vector<bool>(9, true));
    // Median 0.2 before: up to 0.25 taken. This filing's median is 0.4, by one width.
    EXPECT_EQ(file({s, s, s, s, b, b, b, b, b}), (std::vector<bool>{1, 1, 1, 1, 0, 0, 0, 0, 0}));
    // Median 0.4 before: up to 0.5. The same median again.
    EXPECT_EQ(file({s, s, s, s, w, b, b, b, b}), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(file({w, w, s, s, s, s, s, b, b}), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Median 0.2 before: the 0.45s are left out again.
    EXPECT_EQ(file({w, s, b}), (std::vector<bool>{0, 1, 0}));
}

}  // namespace
}  // namespace hr::physics
