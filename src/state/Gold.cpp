#include "state/Gold.h"

#include <algorithm>
#include <limits>

#include "platform/services/KeyValueStore.h"
#include "state/ProfileKeys.h"

namespace hr {

void addGold(KeyValueStore& store, int32_t amount) {
    const int64_t sum = int64_t(store.getInt(profile::kGold)) + amount;
    store.setInt(profile::kGold,
                 static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
}

}  // namespace hr
