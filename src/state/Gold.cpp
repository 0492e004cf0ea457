/*
 * Adds to stored integers inside one store update, clamping instead of wrapping.
 */
#include "state/Gold.h"

#include <algorithm>
#include <limits>

#include "platform/services/KeyValueStore.h"
#include "state/ProfileKeys.h"

namespace hr {

void addSaturated(KeyValueStore& store, std::string_view key, int32_t amount) {
    store.update([&](KeyValueStore& s) {
        // Widened before adding, so the sum itself cannot overflow: 2147483000 + 1000 is stored as
        // 2147483647.
        const int64_t sum = int64_t(s.getInt(key)) + amount;
        s.setInt(key, static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max())));
    });
}

void addGold(KeyValueStore& store, int32_t amount) { addSaturated(store, profile::kGold, amount); }

}  // namespace hr
