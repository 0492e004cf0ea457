#pragma once
// Sums on the saved profile's integers (gold, the match counters): each is one store update, so no
// other writer gets in between the read and the write, and the result is held inside the 32-bit
// range instead of wrapping.
#include <cstdint>
#include <string_view>

namespace hr {

class KeyValueStore;

// Adds `amount` to the stored "gold", held inside the 32-bit range instead of wrapping.
void addGold(KeyValueStore& store, int32_t amount);

// Adds `amount` to the integer under `key`, held inside the 32-bit range.
void addSaturated(KeyValueStore& store, std::string_view key, int32_t amount);

}  // namespace hr
