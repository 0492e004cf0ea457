#pragma once
// Gold arithmetic on the saved profile: sums are held inside the 32-bit range instead of wrapping.
#include <cstdint>

namespace hr {

class KeyValueStore;

// Adds `amount` to the stored "gold", held inside the 32-bit range instead of wrapping.
void addGold(KeyValueStore& store, int32_t amount);

}  // namespace hr
