/*
 * Calls the menu's price, label, reward and calendar functions directly, with no scene and no
 * stored profile. The inputs sit at the edges of each table and at the 32-bit limits, where a
 * wrapped sum or a missing range check would show. Prices are computed in 64 bits while gold stays
 * in 32, so the affordability test feeds the result of the price function straight into the
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "menu/MenuProfile.h"
#include "menu/MenuTables.h"

namespace hr::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(MenuTables, UpgradePricesDoubleWithTheLevelIn64Bits) {
    struct Case {
        int32_t level;
        int64_t price;
        const char* text;
    };
    // The price is 1200 * 2^(level - 1): level 10 gives 1200 * 512 = 614400. Levels below 1 cost
    // the same as level 1. Level 53 is the last whose price fits 64 bits; one more doubling would
    // overflow, so 54 and up return the sentinel, which prints as "MAX".
    const Case cases[] = {
        {kMin, 1200, "1200"},
        {-5, 1200, "1200"},
        {0, 1200, "1200"},
        {1, 1200, "1200"},
        {2, 2400, "2400"},
        {3, 4800, "4800"},
        {4, 9600, "9600"},
        {5, 19200, "19200"},
        {10, 614400, "614400"},
        {21, 1258291200, "1258291200"},
        // From here on a 32-bit price would wrap: 22 passes the 32-bit maximum, 33 wraps to 0.
        {22, 2516582400, "2516582400"},
        {33, 5153960755200, "5153960755200"},
        {53, 5404319552844595200, "5404319552844595200"},
        {54, menu::kPriceBeyondReach, "MAX"},
        {kMax, menu::kPriceBeyondReach, "MAX"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu::upgradePrice(c.level), c.price) << c.level;
        EXPECT_EQ(menu::priceText(menu::upgradePrice(c.level)), c.text) << c.level;
    }
}

TEST(MenuTables, APriceBeyondThe32BitRangeIsNeverAffordable) {
    EXPECT_TRUE(menu::affordable(1200, 1200));
    EXPECT_FALSE(menu::affordable(1199, 1200));
    EXPECT_TRUE(menu::affordable(kMax, menu::upgradePrice(21)));
    // Level 33 matters here: cut to 32 bits its price would be 0, which any purse could pay.
    for (int32_t level : {22, 23, 33, 40, 53, 54, 100, kMax})
        EXPECT_FALSE(menu::affordable(kMax, menu::upgradePrice(level))) << level;
    EXPECT_FALSE(menu::affordable(-1, 0 - 1));  // no negative price is ever paid
}

TEST(MenuTables, LevelLabels) {
    // The first argument picks the format: 1 and 2 print the level itself, 3 prints three times
    // the level as a percentage.
    EXPECT_EQ(menu::levelText(1, 1), "1");
    EXPECT_EQ(menu::levelText(2, 7), "7");
    EXPECT_EQ(menu::levelText(3, 1), "3%");
    EXPECT_EQ(menu::levelText(4, 1), "+5");
    EXPECT_EQ(menu::levelText(3, kMax), "6442450941%");  // no 32-bit wrap
    EXPECT_EQ(menu::levelText(4, -7), "+5");             // below 1 reads as 1
}

TEST(MenuTables, SkinPricesByIndex) {
    // The indices sit on both edges of each price step: 1 to 4, 5 to 9, 10 to 44.
    const std::pair<int, int32_t> cases[] = {{0, 0},     {1, 30000},   {4, 30000},  {5, 50000},
                                             {9, 50000}, {10, 100000}, {44, 100000}};
    for (auto [index, price] : cases) EXPECT_EQ(menu::skinPrice(index), price) << index;
}

TEST(MenuTables, AchievementsAndCalendar) {
    const int32_t thresholds[] = {10, 25, 50, 75, 100, 150, 200, 250, 300};
    const int32_t rewards[] = {300, 500, 1000, 1500, 2000, 3000, 5000, 7000, 10000};
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(menu::achievementThreshold(n), thresholds[n - 1]);
        EXPECT_EQ(menu::achievementReward(n), rewards[n - 1]);
    }
    // Numbers just outside the tables get harmless values instead of reading past the end.
    EXPECT_EQ(menu::achievementReward(0), 0);
    EXPECT_EQ(menu::achievementThreshold(10), kMax);
    EXPECT_EQ(menu::calendarDay(2).gold, 2000);
    EXPECT_EQ(menu::calendarDay(7).gold, 70000);
    EXPECT_EQ(menu::calendarDay(7).goldEffects, 2);
    EXPECT_TRUE(menu::calendarDay(1).skin);
    EXPECT_EQ(menu::calendarDay(0).gold, 0);
    EXPECT_FALSE(menu::calendarDay(8).skin);
}

TEST(MenuTablesProfileTest, SumsHoldInsideThe32BitRange) {
    // The result is clamped to the nearer limit: kMax - 10 + 7000 stays at kMax.
    EXPECT_EQ(menu::saturatedSum(kMax, 1), kMax);
    EXPECT_EQ(menu::saturatedSum(kMax - 10, 7000), kMax);
    EXPECT_EQ(menu::saturatedSum(kMin, -1), kMin);
    EXPECT_EQ(menu::saturatedSum(0, std::numeric_limits<int64_t>::max()), kMax);
    EXPECT_EQ(menu::saturatedSum(0, std::numeric_limits<int64_t>::min()), kMin);
    EXPECT_EQ(menu::saturatedSum(5, -3), 2);
    // With 45 skins the valid indices are 0 to 44; others fall back to skin 0.
    EXPECT_EQ(menu::skinInList(44, 45), 44);
    EXPECT_EQ(menu::skinInList(45, 45), 0);
    EXPECT_EQ(menu::skinInList(-1, 45), 0);
}

}  // namespace
}  // namespace hr::test
