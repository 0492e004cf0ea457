/*
 * Reads a saved number and clamps it: -3 gives 0 and 1000000 gives 22.
 */
#include "state/UpgradeLevels.h"

#include <algorithm>

#include "platform/services/KeyValueStore.h"

namespace hr {

int32_t matchUpgradeLevel(const KeyValueStore& store, std::string_view key) {
    return std::clamp(store.getInt(key), 0, kHighestUpgradeLevel);
}

}  // namespace hr
