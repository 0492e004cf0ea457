#pragma once
// Texts as JSON string literals, for the files and dumps the game writes.
#include <string>
#include <string_view>

namespace hr {

// `text` as a quoted JSON string. Valid UTF-8 passes through; bytes that are not valid UTF-8 become
// U+FFFD, so the output is always valid JSON.
std::string jsonString(std::string_view text);

}  // namespace hr
