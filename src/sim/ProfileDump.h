#pragma once
// The saved profile as JSON, for the `profile` support command: one array of
// {"key", "type", "value"} objects sorted by key (byte order), "type" being "int" or "text".
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonString.h"  // keeps jsonString at hand for the dump's callers
#include "platform/services/KeyValueStore.h"

namespace hr {

std::string profileJson(const KeyValueStore& store);
std::string profileJson(std::vector<KeyValueStore::Entry> entries);

}  // namespace hr
