/*
 * Gives the menu bounded reads and grouped writes over the saved profile. Values outside their
 * range are corrected only in the result, and the stored value stays as it is.
 */
#include "menu/MenuProfile.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "menu/MenuTables.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"
#include "state/ProfileKeys.h"

namespace hr::menu {

int todayOfMonth(World& world) {
    if (const Device* device = world.services().device) return device->localDayOfMonth();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

bool writeTogether(KeyValueStore& store, const std::function<void(KeyValueStore&)>& writes) {
    return store.update(writes);
}

int32_t saturatedSum(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // b beyond the 32-bit range is held first, so the sum itself cannot overflow 64 bits.
    const int64_t sum = int64_t(a) + std::clamp(b, 2 * lo, 2 * hi);
    // A balance of 2147483000 plus 7000 stops at 2147483647 instead of wrapping to a negative
    // number.
    return static_cast<int32_t>(std::clamp(sum, lo, hi));
}

// The read and the write are separate steps, so a caller that must tie them to other keys runs
// this inside writeTogether.
int32_t addToKey(KeyValueStore& store, std::string_view key, int64_t amount) {
    const int32_t value = saturatedSum(store.getInt(key), amount);
    store.setInt(key, value);
    return value;
}

// An empty list also gives 0, which is then no valid index, so callers still check the count.
int skinInList(int32_t stored, int count) { return stored >= 0 && stored < count ? int(stored) : 0; }

int storedWeekDay(const KeyValueStore& store) {
    const int32_t day = store.getInt(profile::kWeekDay);
    return day >= 1 && day <= kCalendarDays ? int(day) : 1;
}

}  // namespace hr::menu
