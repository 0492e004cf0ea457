/*
 * Answers the menu's price, label and reward questions from constants and arguments alone, without
 * keeping state. A stored level becomes a 64-bit price in upgradePrice, which affordable compares
 * with a balance and priceText turns into a label. A price that would not fit travels as
 * kPriceBeyondReach, so callers need no separate error path. Skins, achievements and calendar days
 * are looked up by number, and numbers outside the tables get a fallback value.
 */
#include "menu/MenuTables.h"

#include <array>

namespace hr::menu {
namespace {

struct Achievement {
    int32_t maxPet;
    int32_t gold;
};
constexpr std::array<Achievement, kAchievementCount> kAchievements{{{10, 300},
                                                                    {25, 500},
                                                                    {50, 1000},
                                                                    {75, 1500},
                                                                    {100, 2000},
                                                                    {150, 3000},
                                                                    {200, 5000},
                                                                    {250, 7000},
                                                                    {300, 10000}}};

// 1200 < 2^11, so 1200 × 2^52 still fits below 2^63 and 1200 × 2^53 does not.
constexpr int kLargestExactDoubling = 52;

bool knownAchievement(int number) { return number >= 1 && number <= kAchievementCount; }

}  // namespace

int64_t upgradePrice(int32_t level) {
    if (level <= 1) return kBaseUpgradePrice;
    const int64_t doublings = int64_t(level) - 1;
    // Tested before the shift, which would overflow otherwise: level 53 means 52 doublings and
    // still gets a price, level 54 means 53 and does not.
    if (doublings > kLargestExactDoubling) return kPriceBeyondReach;
    return kBaseUpgradePrice << doublings;
}

std::string priceText(int64_t price) { return price == kPriceBeyondReach ? "MAX" : std::to_string(price); }

// A negative price is refused, since a balance of 0 would otherwise cover it.
bool affordable(int32_t gold, int64_t price) { return price >= 0 && int64_t(gold) >= price; }

int32_t menuLevel(int32_t stored) { return stored < 1 ? 1 : stored; }

std::string levelText(int skill, int32_t level) {
    // Held in 64 bits so that 5 × level cannot overflow for a very large stored level.
    const int64_t shown = menuLevel(level);
    switch (skill) {
        case 3:
            return std::to_string(3 * shown) + "%";
        case 4:
            return "+" + std::to_string(5 * shown);
        default:
            return std::to_string(shown);
    }
}

int32_t skinPrice(int index) {
    if (index <= 0) return 0;
    if (index <= 4) return kCheapSkinPrice;
    if (index <= 9) return kMiddleSkinPrice;
    return kDearSkinPrice;
}

int32_t achievementThreshold(int number) {
    // Numbers start at 1 and the array at 0: achievement 3 reads entry 2, a crowd of 50.
    return knownAchievement(number) ? kAchievements[size_t(number - 1)].maxPet
                                    : std::numeric_limits<int32_t>::max();
}

int32_t achievementReward(int number) {
    return knownAchievement(number) ? kAchievements[size_t(number - 1)].gold : 0;
}

CalendarDay calendarDay(int day) {
    switch (day) {
        case 1:
            // The end is excluded, so this day draws from skins 5 to 8.
            return {0, true, 5, 9, 0};
        case 2:
            return {2000, false, 0, 0, 1};
        case 3:
            return {0, true, 1, kSkinCountEnd, 0};
        case 4:
            return {5000, false, 0, 0, 1};
        case 5:
            return {7000, false, 0, 0, 1};
        case 6:
            return {0, true, 1, kDay6SkinEnd, 0};
        case 7:
            return {70000, false, 0, 0, 2};
        default:
            return {};
    }
}

}  // namespace hr::menu
