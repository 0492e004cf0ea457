/*
 * Adds amounts to stored 32-bit values through both the gold helper and the general one, and
 * expects sums past either end of the range to stop at that end instead of wrapping.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/services/MemoryStore.h"
#include "state/Gold.h"

namespace hr {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(GoldTest, SumsOnTheProfileAreHeldInsideThe32BitRange) {
    struct Case {
        int32_t stored;
        int32_t amount;
        int32_t expected;
    };
    // Negative totals are kept (0 - 1200 gives -1200), so the floor is kMin, not zero. The lowest
    // plus the highest value is exactly -1 and must not be clamped, whichever of them is stored.
    const Case cases[] = {
        {3950, 250, 4200},  {0, -1200, -1200}, {kMax, 1, kMax},     {kMax - 5, 100, kMax},
        {kMin, -1, kMin},   {kMin, kMax, -1},  {kMax, kMin, -1},    {kMax, kMax, kMax},
        {kMin, kMin, kMin}, {7, 0, 7},         {kMax - 1, 1, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.amount));
        MemoryStore store;
        store.setInt("gold", c.stored);
        store.setInt("numLvlPlayer", c.stored);
        addGold(store, c.amount);
        addSaturated(store, "numLvlPlayer", c.amount);
        EXPECT_EQ(store.getInt("gold"), c.expected);
        EXPECT_EQ(store.getInt("numLvlPlayer"), c.expected);
    }
}

}  // namespace
}  // namespace hr
