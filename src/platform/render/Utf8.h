#pragma once
// UTF-8 as texts use it: decoding into code points (each malformed byte sequence becomes one
// U+FFFD, so a broken nickname still shows and never stops the text), encoding, and editing at the
// end of a string one code point at a time.
#include <cstddef>
#include <string>
#include <string_view>

namespace hr::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

std::u32string decode(std::string_view text);
// Appends the encoding of `codepoint`; values that are not scalar values append U+FFFD.
void append(std::string& out, char32_t codepoint);
size_t length(std::string_view text);  // in code points, as decode() counts them
// Removes the last code point (a malformed tail counts as one); no-op on an empty string.
void popBack(std::string& text);

}  // namespace hr::utf8
