#pragma once
// The outside services a world reaches through platform interfaces. The app fills these in with
// real backends; tests use in-memory ones. A missing optional service is null.
#include <memory>

#include "platform/services/KeyValueStore.h"

namespace hr {

struct Services {
    // The saved profile. Never null while a world runs (the World supplies an in-memory store
    // when none was given).
    KeyValueStore* store = nullptr;
};

}  // namespace hr
