// The match plays with the upgrade levels a player can reach, whatever a hand-edited profile holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "arena/Controll.h"
#include "state/ProfileKeys.h"
#include "state/UpgradeLevels.h"
#include "support/ShippedWorld.h"

namespace hr::test {
namespace {

struct LeaderUpgrades {
    float speed;
    int countPet;
    int chanceDouble;
    bool operator==(const LeaderUpgrades&) const = default;
};

// What the shipped match makes of one saved level in all four upgrades, leader by leader.
std::vector<LeaderUpgrades> upgradesWithLevel(int32_t level) {
    ShippedWorld shipped(7);
    for (int skill = profile::kFirstSkill; skill <= profile::kLastSkill; ++skill)
        shipped.store.setInt(profile::skillKey(skill), level);
    shipped.load();
    shipped.driver.runFrame();
    std::vector<LeaderUpgrades> leaders;
    std::vector<std::string> names = {"Hero"};
    for (int bot = 0; bot <= 8; ++bot) names.push_back(std::to_string(bot) + "Bot");
    for (const std::string& name : names) {
        const auto* c = shipped.named(name).get<Controll>();
        if (c) leaders.push_back({c->speed, c->countPet, c->chanceDouble});
    }
    return leaders;
}

TEST(SavedLevelsTest, LevelsBeyondTheReachableRangePlayAsItsEnds) {
    struct Case {
        int32_t saved;
        int32_t playsAs;
    };
    const Case cases[] = {
        {5'000'000, kHighestUpgradeLevel},
        {std::numeric_limits<int32_t>::max(), kHighestUpgradeLevel},
        {kHighestUpgradeLevel + 1, kHighestUpgradeLevel},
        {-5, 0},
        {std::numeric_limits<int32_t>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const std::vector<LeaderUpgrades> expected = upgradesWithLevel(c.playsAs);
        ASSERT_EQ(expected.size(), 10u);
        EXPECT_EQ(upgradesWithLevel(c.saved), expected);
    }
    // Within the range each level still counts.
    EXPECT_NE(upgradesWithLevel(kHighestUpgradeLevel), upgradesWithLevel(kHighestUpgradeLevel - 1));
}

}  // namespace
}  // namespace hr::test
