// Text shaping with the fonts the window uses: every glyph of the five languages' texts is in a
// face, Arabic reads right to left with its letters joined, Vietnamese marks sit on their letters.
#include <gtest/gtest.h>

#include <string>

#include "backends/sdl/FontAtlas.h"
#include "backends/sdl/TextShaper.h"
#include "platform/render/Utf8.h"
#include "scenes/Translations.h"

namespace hr::test {
namespace {

class TextShaperTest : public ::testing::Test {
protected:
    TextShaperTest() {
        loaded = atlas.loadDefault();
        for (const std::string& path : TextShaper::arabicFonts())
            if ((arabicFace = atlas.addFallback(path)) >= 0) break;
    }
    ShapedLine line(const std::string& utf8) { return shaper.shapeLine(utf8::decode(utf8)); }

    FontAtlas atlas;
    TextShaper shaper{atlas};
    bool loaded = false;
    int arabicFace = -1;
};

TEST_F(TextShaperTest, TheFontsCoverEveryTextOfEveryLanguage) {
    ASSERT_TRUE(loaded);
    ASSERT_GE(arabicFace, 1) << "a Debian font with Arabic is installed";
    for (std::string_view english : {"TAP TO START", "HALF TIME", "Tap to continue", "+20 PETS!",
                                     "No, thanks", "EXTRA TIME?", "MATCH OVER", "YOUR PLACE", "x2  GOLD",
                                     "MENU", "Watch a video and start\nthe second half bigger"}) {
        const Translation* t = findTranslation(english);
        ASSERT_NE(t, nullptr) << english;
        for (std::string_view text : {t->english, t->rus, t->Oman, t->France, t->Vietnam, t->Brazil})
            for (const ShapedLine& l : shaper.shape(std::string(text)))
                for (const ShapedGlyph& g : l.glyphs) EXPECT_NE(g.index, 0u) << text << " lacks a glyph";
    }
}

TEST_F(TextShaperTest, ArabicJoinsAndRunsRightToLeft) {
    ASSERT_GE(arabicFace, 1);
    // "مرحبا": five letters; shaped, each takes its joined form, not its stand-alone one.
    const std::u32string word = utf8::decode("مرحبا");
    ShapedLine joined = shaper.shapeLine(word);
    ASSERT_EQ(joined.glyphs.size(), word.size());
    int differing = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        ShapedLine alone = shaper.shapeLine(std::u32string(1, word[i]));
        ASSERT_EQ(alone.glyphs.size(), 1u);
        // Display order is reversed: the first logical letter is drawn last (rightmost).
        differing += joined.glyphs[word.size() - 1 - i].index != alone.glyphs[0].index ? 1 : 0;
        EXPECT_EQ(joined.glyphs[word.size() - 1 - i].face, arabicFace);
    }
    EXPECT_GE(differing, 4) << "joined letters use their initial, medial and final forms";
    for (size_t i = 1; i < joined.glyphs.size(); ++i) EXPECT_GT(joined.glyphs[i].x, joined.glyphs[i - 1].x);

    // Latin inside an Arabic line stays left to right, and the Arabic words come right to left.
    ShapedLine mixed = line("مرحبا abc");
    ASSERT_FALSE(mixed.glyphs.empty());
    EXPECT_EQ(mixed.glyphs.front().face, 0) << "the Latin word ends up on the left";
    EXPECT_EQ(mixed.glyphs.back().face, arabicFace) << "the Arabic word that begins the line is on the right";
}

TEST_F(TextShaperTest, VietnameseMarksSitOnTheirLetters) {
    // "ệ" written as e + dot below + circumflex: the marks take no room and move onto the e.
    ShapedLine decomposed = line("e\u0323\u0302");
    ShapedLine e = line("e");
    ASSERT_FALSE(decomposed.glyphs.empty());
    EXPECT_NEAR(decomposed.width, e.width, 0.02f) << "the marks add no width";
    for (const ShapedGlyph& g : decomposed.glyphs) EXPECT_NE(g.index, 0u);
    // Precomposed, as the translations are written, it is one glyph of its own.
    ShapedLine precomposed = line("ệ");
    ASSERT_EQ(precomposed.glyphs.size(), 1u);
    EXPECT_NE(precomposed.glyphs[0].index, e.glyphs[0].index);
}

TEST_F(TextShaperTest, LinesBreakAtNewlines) {
    EXPECT_EQ(shaper.shape("one\ntwo\r\nthree").size(), 3u);
    EXPECT_TRUE(shaper.shape("").size() == 1 && shaper.shape("")[0].glyphs.empty());
}

}  // namespace
}  // namespace hr::test
