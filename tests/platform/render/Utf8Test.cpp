/*
 * Checks UTF-8 decoding, encoding and removal from the end of a string. A table of byte strings
 * runs through both decode and length, malformed ones included, where bad bytes must turn into
 * replacement characters instead of being dropped. Separate tests cover append, with a round trip
 * through decode, and popBack.
 */
#include <gtest/gtest.h>

#include "platform/render/Utf8.h"

namespace hr::test {
namespace {

constexpr char32_t R = utf8::kReplacement;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesToCodePoints) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(utf8::decode(c.bytes), c.expected);
    // length must agree with decode on malformed bytes too: TruncatedAtEnd counts 3, two letters
    // and one replacement.
    EXPECT_EQ(utf8::length(c.bytes), c.expected.size());
}

// The lambda at the end makes each case's name part of its test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"Ascii", "Hi 7", U"Hi 7"},
                      DecodeCase{"TwoByte", "\xC3\xA4\xC3\xB6", U"\u00E4\u00F6"},
                      DecodeCase{"ThreeByte", "\xE2\x9C\x93", U"\u2713"},
                      DecodeCase{"FourByteEmoji", "a\xF0\x9F\x98\x80z", U"a\U0001F600z"},
                      DecodeCase{"HighestScalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
                      DecodeCase{"LoneContinuation", "a\x80z", std::u32string{U'a', R, U'z'}},
                      DecodeCase{"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", std::u32string{R, R, R, R}},
                      // A truncated sequence is one replacement, and the byte that broke it is read afresh.
                      DecodeCase{"TruncatedThenAscii",
                                 "\xE2\x9C"
                                 "A",
                                 std::u32string{R, U'A'}},
                      DecodeCase{"TruncatedAtEnd", "ok\xF0\x9F\x98", std::u32string{U'o', U'k', R}},
                      DecodeCase{"OverlongSlash", "\xE0\x80\xAF", std::u32string{R, R, R}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", std::u32string{R, R, R}},
                      DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", std::u32string{R, R, R, R}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Test, AppendEncodesEveryLengthAndRoundTrips) {
    std::string s;
    for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) utf8::append(s, c);
    EXPECT_EQ(s, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8::decode(s), U"A\u00E9\u20AC\U0001F600");

    // A surrogate and a value above 0x10FFFF must each be written as one replacement character:
    // their raw bytes would decode to three and four replacements, as the Surrogate and
    // BeyondUnicode cases show.
    std::string bad;
    utf8::append(bad, 0xD800);
    utf8::append(bad, 0x110000);
    EXPECT_EQ(utf8::decode(bad), (std::u32string{R, R}));
}

TEST(Utf8Test, PopBackRemovesOneWholeCharacter) {
    std::string s = "a\xC3\xA4\xF0\x9F\x98\x80";
    utf8::popBack(s);
    EXPECT_EQ(s, "a\xC3\xA4");
    utf8::popBack(s);
    EXPECT_EQ(s, "a");
    utf8::popBack(s);
    EXPECT_EQ(s, "");
    // Popping from an empty string must leave it empty.
    utf8::popBack(s);
    EXPECT_EQ(s, "");

    std::string broken = "ab\xE2\x9C";  // a truncated tail goes as one character
    utf8::popBack(broken);
    EXPECT_EQ(broken, "ab");
}

}  // namespace
}  // namespace hr::test
