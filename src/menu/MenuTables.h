#pragma once
// The menu's price and reward tables: upgrade prices by level, skin prices by index, the nine
// achievements and the seven calendar days.
#include <cstdint>
#include <limits>
#include <string>

namespace hr::menu {

// ---- upgrades
inline constexpr int64_t kBaseUpgradePrice = 1200;
// What a price too large even for 64 bits reads as; no balance reaches it.
inline constexpr int64_t kPriceBeyondReach = std::numeric_limits<int64_t>::max();
// 1200 × 2^(level − 1), computed in 64 bits from the level; a level of 1 or less prices at 1200.
int64_t upgradePrice(int32_t level);
// The price as its label shows it: decimal, or "MAX" for a price beyond 64 bits.
std::string priceText(int64_t price);
// Whether `gold` pays `price`; a price beyond the 32-bit range never is affordable.
bool affordable(int32_t gold, int64_t price);

// The level labels: "t_lvl1" and "t_lvl2" show the level, "t_lvl3" 3 × level and "%", "t_lvl4"
// "+" and 5 × level. A stored level below 1 reads as 1.
std::string levelText(int skill, int32_t level);
// The stored level as the menu uses it: below 1 reads as 1.
int32_t menuLevel(int32_t stored);

// ---- skins
inline constexpr int32_t kCheapSkinPrice = 30000;   // skins 1 to 4
inline constexpr int32_t kMiddleSkinPrice = 50000;  // skins 5 to 9
inline constexpr int32_t kDearSkinPrice = 100000;   // skins 10 and above
int32_t skinPrice(int index);

// ---- achievements, numbered 1 to 9; a number outside that has no threshold and pays nothing
inline constexpr int kAchievementCount = 9;
// The best crowd ("maxPet") from which the achievement can be claimed; max for an unknown number.
int32_t achievementThreshold(int number);
int32_t achievementReward(int number);

// ---- the seven calendar days
struct CalendarDay {
    int32_t gold = 0;   // 0 on a skin day
    bool skin = false;  // a skin drawn from [skinFrom, skinEnd)
    int skinFrom = 0;
    int skinEnd = 0;      // excluded; kSkinCountEnd: the number of skins
    int goldEffects = 0;  // gold effects spawned on the claim
};
inline constexpr int kCalendarDays = 7;
inline constexpr int kSkinCountEnd = -1;
inline constexpr int kDay6SkinEnd = 45;  // whatever the number of skins
// Day 1 to 7; any other number yields a day that pays nothing.
CalendarDay calendarDay(int day);

}  // namespace hr::menu
