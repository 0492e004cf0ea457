#pragma once
// The saved profile as JSON, for the `profile` support command: one array of
// {"key", "type", "value"} objects sorted by key (byte order), "type" being "int" or "text".
#include <string>
#include <string_view>

#include "platform/services/KeyValueStore.h"

namespace hr {

std::string profileJson(const KeyValueStore& store);

// `text` as a quoted JSON string. Valid UTF-8 passes through; bytes that are not valid UTF-8 become
// U+FFFD, so the output is always valid JSON.
std::string jsonString(std::string_view text);

}  // namespace hr
