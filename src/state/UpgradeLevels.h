#pragma once
// The upgrade levels a match plays with. A level's price is 1200 × 2^(level − 1) gold; the last
// price a 32-bit gold balance can pay is that of level 21 (1258291200), which buys level 22, so no
// player gets further. A match holds the saved levels to what a player can reach: a hand-edited
// profile with levels in the millions would otherwise make every absorb run millions of steps.
#include <cstdint>
#include <string_view>

namespace hr {

class KeyValueStore;

inline constexpr int32_t kHighestUpgradeLevel = 22;

// The level saved under `key` ("skill1" to "skill4") held to 0 .. kHighestUpgradeLevel; 0 is what a
// profile reads before its first-start values.
int32_t matchUpgradeLevel(const KeyValueStore& store, std::string_view key);

}  // namespace hr
