#pragma once
// How the menu reads and changes the saved profile: today's day of the month, claims that write
// several keys as one unit, sums held inside the 32-bit range, and stored values read back into
// the ranges the menu can show.
#include <cstdint>
#include <functional>
#include <string_view>

namespace hr {

class KeyValueStore;
class World;

namespace menu {

// Today's day of the month (1 to 31) on the device's local clock; the system's clock when the
// world has no device.
int todayOfMonth(World& world);

// Runs `writes` as one unit of the store: a run stopped in the middle keeps all of them or none,
// so a claim never pays twice or takes gold for nothing. Returns whether the writes were kept.
bool writeTogether(KeyValueStore& store, const std::function<void(KeyValueStore&)>& writes);

// a + b held inside the 32-bit range.
int32_t saturatedSum(int32_t a, int64_t b);
// Adds `amount` to the integer under `key`, held inside the 32-bit range; returns the new value.
int32_t addToKey(KeyValueStore& store, std::string_view key, int64_t amount);

// A stored skin index as the menu shows it: one outside the list [0, count) reads as skin 0.
int skinInList(int32_t stored, int count);
// The stored "weekDay" as the calendar uses it: one outside 1..7 reads as 1.
int storedWeekDay(const KeyValueStore& store);

}  // namespace menu
}  // namespace hr
