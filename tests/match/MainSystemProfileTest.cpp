// What the shipped match scene writes to the profile when a match starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "state/ProfileKeys.h"
#include "support/ShippedWorld.h"

namespace hr::test {
namespace {

TEST(MainSystemProfileTest, AMatchStartCountsTheMatchAndTheFirstGamesWithoutOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t matches, firstGames;
        int32_t matchesAfter, firstGamesAfter;
    };
    const Case cases[] = {
        {0, 0, 1, 1},           {41, 3, 42, 4},     {42, 4, 43, 4},  // the first games stop at 4
        {kMax - 1, 4, kMax, 4}, {kMax, 4, kMax, 4},  // the match count stops at the 32-bit maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matches);
        ShippedWorld shipped;
        shipped.store.setInt(profile::kNumLvlPlayer, c.matches);
        shipped.store.setInt(profile::kFirstGame, c.firstGames);
        shipped.load();
        EXPECT_EQ(shipped.store.getInt(profile::kNumLvlPlayer), c.matchesAfter);
        EXPECT_EQ(shipped.store.getInt(profile::kFirstGame), c.firstGamesAfter);
    }
}

}  // namespace
}  // namespace hr::test
