#pragma once
// Names a place in the program's code for a debug line: "file:line (function)" where the binary
// carries debug information, the function and offset where it carries only symbols, and the
// binary and offset (for addr2line) where it carries neither.
#include <string>

namespace hr {

// `returnAddress` is what __builtin_return_address(0) gave inside the called function: the line
// named is the call itself.
std::string describeCallSite(const void* returnAddress);

}  // namespace hr
