#pragma once
// Which addresses the game may hand to the platform's page opener: absolute http or https
// addresses of printable characters, nothing that a program receiving it could read as an option,
// a file or a command.
#include <string_view>

namespace hr {

inline constexpr size_t kLongestWebAddress = 2048;

// True for "http://host..." or "https://host..." (scheme in any case) with a host, at most
// kLongestWebAddress characters, and no space, control character, quote or backslash.
bool isWebAddress(std::string_view address);

}  // namespace hr
