/*
 * Keeps a clock that moves only when the run sets or advances it, and converts between calendar
 * dates and ticks by whole-day arithmetic.
 */
#include "sim/SimulatedDevice.h"

namespace hr {
namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: 28 January 2026 belongs to year
    // 2025 and gives day 20481.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// Reverses the steps above: day 20481 gives era 5, day 9464 of the era, day 333 of the March-based
// year, and so 28.
unsigned dayOfMonthFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    return doy - (153 * mp + 2) / 5 + 1;
}

}  // namespace

int64_t SimulatedDevice::ticksAt(int year, int month, int day, int hour, int minute) {
    const int64_t days = daysFromCivil(year, unsigned(month), unsigned(day));
    return days * kTicksPerDay + (int64_t(hour) * 3600 + int64_t(minute) * 60) * kTicksPerSecond;
}

SimulatedDevice::SimulatedDevice() : now_(ticksAt(2026, 1, 28, 9)) {}

int SimulatedDevice::localDayOfMonth() const {
    // Floor division, so moments before 1970 fall on the right day too.
    const int64_t days = now_ >= 0 ? now_ / kTicksPerDay : -((-now_ + kTicksPerDay - 1) / kTicksPerDay);
    // One tick before 1970 gives day -1, hence 31.
    return int(dayOfMonthFromDays(days));
}

}  // namespace hr
