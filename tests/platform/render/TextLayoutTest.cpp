/*
 * Checks how text is split into lines and where each character lands for a given anchor, with a
 * simple advance function in place of a font.
 */
#include <gtest/gtest.h>

#include "platform/render/TextLayout.h"

namespace hr::test {
namespace {

// Narrow "i", wide "W", everything else one unit: enough to see where characters land.
float advance(char32_t c) { return c == U'i' ? 0.5f : (c == U'W' ? 2.0f : 1.0f); }

TEST(TextLayoutTest, SplitsAtLineBreaksKeepingEmptyLines) {
    auto lines = splitLines(U"ab\n\ncd\r\ne\n");
    // The final break opens a fifth, empty line, and empty text still counts as one line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], U"ab");
    EXPECT_EQ(lines[1], U"");
    EXPECT_EQ(lines[2], U"cd");  // "\r\n" is one break
    EXPECT_EQ(lines[3], U"e");
    EXPECT_EQ(lines[4], U"");
    EXPECT_EQ(splitLines(U"").size(), 1u);
}

TEST(TextLayoutTest, CentredLinesAreCentredOnTheOriginAndStackDownward) {
    TextBlock b = layoutText(U"Wi\nx", advance, TextAnchor::Center, 2.0f);
    ASSERT_EQ(b.chars.size(), 3u);
    EXPECT_FLOAT_EQ(b.lineWidths[0], 2.5f);
    EXPECT_FLOAT_EQ(b.lineWidths[1], 1.0f);
    EXPECT_FLOAT_EQ(b.width, 2.5f);
    EXPECT_FLOAT_EQ(b.height, 4.0f);
    // The first line is 2 + 0.5 = 2.5 wide, so it starts at -1.25 and the i follows at -1.25 + 2 =
    // 0.75.
    EXPECT_FLOAT_EQ(b.chars[0].x, -1.25f);
    EXPECT_FLOAT_EQ(b.chars[1].x, 0.75f);  // after the wide W
    EXPECT_FLOAT_EQ(b.chars[2].x, -0.5f);
    EXPECT_FLOAT_EQ(b.chars[0].lineY, 1.0f);
    EXPECT_FLOAT_EQ(b.chars[2].lineY, -1.0f);
    EXPECT_EQ(b.chars[2].line, 1);
}

TEST(TextLayoutTest, AnchorsPinTheLineEnds) {
    TextBlock left = layoutText(U"ab", advance, TextAnchor::Left);
    TextBlock right = layoutText(U"ab", advance, TextAnchor::Right);
    EXPECT_FLOAT_EQ(left.chars[0].x, 0.0f);
    EXPECT_FLOAT_EQ(left.chars[1].x, 1.0f);
    EXPECT_FLOAT_EQ(right.chars[0].x, -2.0f);
    // x is a character's left edge, so the line ends at the last x plus that character's advance:
    // -1 + 1 = 0.
    EXPECT_FLOAT_EQ(right.chars[1].x + advance(U'b'), 0.0f);
    EXPECT_FLOAT_EQ(left.chars[0].lineY, 0.0f);  // one line sits on y = 0
}

}  // namespace
}  // namespace hr::test
