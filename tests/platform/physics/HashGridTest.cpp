#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/GridCell.h"
#include "platform/physics/HashGrid.h"

namespace hr::physics {
namespace {

struct Footprint {
    float minX, minZ, maxX, maxZ;
};

bool overlap(const Footprint& p, const Footprint& q) {
    return p.minX <= q.maxX && q.minX <= p.maxX && p.minZ <= q.maxZ && q.minZ <= p.maxZ;
}

// Cell numbers are the floor of the scaled coordinate, clamped to 2^30 either way: whole and
// negative values, fractions just either side of a whole number, signed zeros and values far
// beyond the clamp.
TEST(HashGridTest, CellNumbersAreTheClampedFloorOfTheScaledCoordinate) {
    auto reference = [](float v, float inv) {
        return static_cast<int32_t>(std::clamp(std::floor(v * inv), -1073741824.0f, 1073741824.0f));
    };
    const float big = std::numeric_limits<float>::max(), inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f,        -0.0f,      1.0f,        -1.0f, 2.5f,  -2.5f,
                            0.999999f,   -0.999999f, -1e-7f,      1e-7f, -3.0f, 1.0000001f,
                            -1.0000001f, 8388607.5f, -8388607.5f, 1e9f,  -1e9f, 2e9f,
                            -2e9f,       big,        -big,        inf,   -inf};
    for (float inv : {1.0f, 0.5f, 0.97087f, 8.0f})
        for (float v : values) EXPECT_EQ(cellNumber(v, inv), reference(v, inv)) << v << " * " << inv;
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> at(-4000.0f, 4000.0f);
    for (int i = 0; i < 100000; ++i) {
        const float v = at(rng);
        ASSERT_EQ(cellNumber(v, 0.97087f), reference(v, 0.97087f)) << v;
    }
}

// A few pairs among many footprints are put in the grid's order by sorting their places instead
// of filing everything; that only works if the places sort exactly as the grid hands pairs out,
// hash collisions between cells and footprints over many cells included.
TEST(HashGridTest, PairPlacesSortIntoTheOrderTheGridHandsPairsOut) {
    for (float cell : {0.5f, 1.0f, 3.0f}) {
        for (int count : {6, 40, 300}) {
            std::mt19937 rng(uint32_t(count) * 31u + uint32_t(cell * 8));
            std::uniform_real_distribution<float> at(-12.0f, 12.0f), size(0.05f, 4.0f);
            std::vector<Footprint> all;
            for (int i = 0; i < count; ++i) {
                const float x = at(rng), z = at(rng);
                all.push_back({x, z, x + size(rng), z + size(rng)});
            }
            HashGrid grid;
            grid.setCellSize(cell);
            grid.begin();
            size_t covered = 0;
            for (uint32_t i = 0; i < all.size(); ++i) {
                const Footprint& f = all[i];
                ASSERT_TRUE(grid.add(i, f.minX, f.minZ, f.maxX, f.maxZ, 4096));
                covered += grid.cellsCovered(f.minX, f.minZ, f.maxX, f.maxZ);
            }
            grid.finish();
            ASSERT_EQ(covered, grid.entryCount());

            std::vector<std::pair<uint32_t, uint32_t>> walked, placed;
            grid.forEachOverlappingPair([&](uint32_t a, uint32_t b) { walked.emplace_back(a, b); });
            std::vector<HashGrid::PairPlace> places;
            for (uint32_t a = 0; a < all.size(); ++a)
                for (uint32_t b = a + 1; b < all.size(); ++b)
                    if (overlap(all[a], all[b]))
                        places.push_back(grid.placeOfPair(a, all[a].minX, all[a].minZ, b, all[b].minX,
                                                          all[b].minZ, grid.entryCount()));
            std::sort(places.begin(), places.end());
            for (const HashGrid::PairPlace& p : places) placed.emplace_back(p.a, p.b);
            EXPECT_EQ(walked, placed) << "cell " << cell << ", " << count << " footprints";
            if (count == 300) {
                EXPECT_GT(walked.size(), 300u);
            }
        }
    }
}

// The rare case the random footprints hardly make: one footprint meets two others in two of its
// cells that share a bucket. The grid hands the pairs out in the order the first footprint's
// cells were filed (row by row), whatever the partners' slots.
TEST(HashGridTest, TwoPairsOfOneFootprintInCellsSharingABucketKeepTheFilingOrder) {
    HashGrid grid;
    grid.setCellSize(1.0f);
    const Footprint wide{0.1f, 0.1f, 31.9f, 1.9f};  // cells x 0..31 of rows z 0 and 1
    const size_t entries = 64 + 2;                  // and two footprints of one cell each
    auto bucket = [&](int x, int z) {
        const float cx = float(x) + 0.5f, cz = float(z) + 0.5f;
        return grid.placeOfPair(0, cx, cz, 1, cx, cz, entries).bucket;
    };
    // A cell of row 1 and one further right in row 0 that share a bucket.
    int early = -1, late = -1;
    for (int x1 = 0; x1 < 32 && early < 0; ++x1)
        for (int x0 = x1 + 1; x0 < 32; ++x0)
            if (bucket(x1, 1) == bucket(x0, 0)) {
                early = x0;  // row 0 is filed first
                late = x1;
                break;
            }
    ASSERT_GE(early, 0) << "no two such cells share a bucket";
    const std::vector<Footprint> all = {
        wide,
        {float(late) + 0.4f, 1.4f, float(late) + 0.6f, 1.6f},
        {float(early) + 0.4f, 0.4f, float(early) + 0.6f, 0.6f},
    };
    grid.begin();
    for (uint32_t i = 0; i < all.size(); ++i)
        grid.add(i, all[i].minX, all[i].minZ, all[i].maxX, all[i].maxZ, 64);
    grid.finish();
    ASSERT_EQ(grid.entryCount(), entries);
    std::vector<std::pair<uint32_t, uint32_t>> walked;
    grid.forEachOverlappingPair([&](uint32_t a, uint32_t b) { walked.emplace_back(a, b); });
    EXPECT_EQ(walked, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {0, 1}}));
    std::vector<HashGrid::PairPlace> places = {
        grid.placeOfPair(0, all[0].minX, all[0].minZ, 1, all[1].minX, all[1].minZ, entries),
        grid.placeOfPair(0, all[0].minX, all[0].minZ, 2, all[2].minX, all[2].minZ, entries),
    };
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places[0].b, 2u);
    EXPECT_EQ(places[1].b, 1u);
}

}  // namespace
}  // namespace hr::physics
