/*
 * Checks the simulated calendar and a whole simulated week of play. The device tests set or
 * advance the clock and read the day of the month back. The week is played twice from the same
 * options, and the JSON report is searched as text for its totals and its run of calendar claims.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "sim/DaysSession.h"
#include "sim/SimulatedDevice.h"

namespace hr::test {
namespace {

// Reads the first whole number stored under the key. A missing key gives INT64_MIN, so a check
// such as "at least 0" fails instead of passing unnoticed. The key goes into the pattern unescaped
// and must hold no regex characters.
int64_t numberAfter(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": (-?[0-9]+)"))) return INT64_MIN;
    return std::stoll(m[1]);
}

TEST(DaysSessionDeviceTest, DaysOfTheMonthFollowTheCalendar) {
    SimulatedDevice d;
    EXPECT_EQ(d.localDayOfMonth(), 28);
    const int expected[] = {28, 29, 30, 31, 1, 2, 3, 4};
    for (int k = 0; k < 8; ++k) {
        // One minute before midnight, so a day count that rounded up would already give the next
        // day.
        d.setUtcTicks(SimulatedDevice::ticksAt(2026, 1, 28, 23, 59) + k * SimulatedDevice::kTicksPerDay);
        EXPECT_EQ(d.localDayOfMonth(), expected[k]) << k;
    }
    d.setUtcTicks(SimulatedDevice::ticksAt(2028, 2, 29));
    EXPECT_EQ(d.localDayOfMonth(), 29);
    d.advanceSeconds(86400);
    EXPECT_EQ(d.localDayOfMonth(), 1);
    // Noon on the day before the Unix epoch is -0.5 days from it: rounding down gives day -1, the
    // 31st, while rounding towards zero would give 1 January.
    d.setUtcTicks(SimulatedDevice::ticksAt(1969, 12, 31, 12));
    EXPECT_EQ(d.localDayOfMonth(), 31);
}

// A week of a player's life: the same seed gives the same report, the balance never goes below
// 0, every change of it is booked to a source, and the calendar pays all seven days in order.
TEST(DaysSession, AWeekIsReproducibleAndTheCalendarPaysEveryDay) {
    SessionOptions options;
    options.seed = 1;
    const std::string first = DaysSession(options).play(7);
    const std::string second = DaysSession(options).play(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_GE(numberAfter(first, "lowest"), 0) << first;
    EXPECT_EQ(numberAfter(first, "unbooked"), 0) << first;
    EXPECT_EQ(numberAfter(first, "start"), 3950);
    std::smatch m;
    std::string rest = first;
    int expectedDay = 1;
    static const std::regex claim("\"calendarDay\": ([0-9]+)");
    while (std::regex_search(rest, m, claim)) {
        EXPECT_EQ(std::stoi(m[1]), expectedDay) << first;
        ++expectedDay;
        // The match points into rest, so its number has to be read before rest is replaced by what
        // follows the match.
        rest = m.suffix();
    }
    EXPECT_EQ(expectedDay, 8) << "seven claims";
    EXPECT_GE(numberAfter(first, "matches"), 14);
    EXPECT_EQ(numberAfter(first, "firstScene"), 14) << "seven launches, each reported twice";
    EXPECT_GT(numberAfter(first, "daily_gift"), 0);
}

}  // namespace
}  // namespace hr::test
