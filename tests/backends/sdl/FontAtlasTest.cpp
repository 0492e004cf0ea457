/*
 * These tests load fonts into the glyph atlas, look up characters and check the quads and texels
 * that come back. Loading tries the given paths in order; a character without a glyph, or an atlas
 * without a font, yields a visible placeholder box. Glyphs are added to the atlas on first lookup,
 * which marks it dirty until markUploaded is called. Tests that need a real font skip themselves,
 * or stop early, where it is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/FontAtlas.h"
#include "platform/core/Log.h"

namespace hr::test {
namespace {

// Captures log lines for the duration of a test.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this, so the object must stay at its address until the destructor puts
        // the previous sink back.
        previous_ = log::setSink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { log::setSink(previous_); }
    std::vector<std::string> lines;

private:
    log::Sink previous_;
};

bool fontInstalled() { return std::filesystem::exists(FontAtlas::kFallbackFont); }

TEST(FontAtlasTest, MissingFontFallsBackToTheNextWithOneLogLine) {
    if (!fontInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // With debug output on, the count of one below covers debug lines as well.
    log::setDebugEnabled(true);
    LogCapture capture;
    FontAtlas atlas;
    EXPECT_TRUE(atlas.load({"/nonexistent/NoSuchFont.ttf", FontAtlas::kFallbackFont}, false));
    log::setDebugEnabled(false);
    EXPECT_EQ(atlas.fontPath(), FontAtlas::kFallbackFont);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].rfind("FONT: ", 0), 0u) << capture.lines[0];
    EXPECT_NE(capture.lines[0].find("NoSuchFont.ttf"), std::string::npos);
}

TEST(FontAtlasTest, RealGlyphsAreDistanceImagesInTheAtlas) {
    if (!fontInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontAtlas atlas;
    ASSERT_TRUE(atlas.loadDefault());
    // Copies, so later lookups can't change them.
    const GlyphQuad w = atlas.glyph(U'W'), i = atlas.glyph(U'i'), space = atlas.glyph(U' ');
    EXPECT_TRUE(w.visible);
    EXPECT_FALSE(w.placeholder);
    EXPECT_GT(w.advance, i.advance);
    EXPECT_GT(w.y1, w.y0);
    EXPECT_GT(w.u1, w.u0);
    EXPECT_FALSE(space.visible);
    EXPECT_GT(space.advance, 0);
    // Some texel of W's box lies inside the outline (distance value above 128).
    int maxValue = 0;
    // The quad's u and v are fractions of the atlas; times kAtlasSize they become texel columns
    // and rows. The pixels are one byte each, stored row by row.
    for (int y = int(w.v0 * FontAtlas::kAtlasSize); y < int(w.v1 * FontAtlas::kAtlasSize); ++y)
        for (int x = int(w.u0 * FontAtlas::kAtlasSize); x < int(w.u1 * FontAtlas::kAtlasSize); ++x)
            maxValue = std::max<int>(maxValue, atlas.pixels()[size_t(y) * FontAtlas::kAtlasSize + size_t(x)]);
    EXPECT_GT(maxValue, 160);
    EXPECT_TRUE(atlas.dirty());
    atlas.markUploaded();
    (void)atlas.glyph(U'W');
    EXPECT_FALSE(atlas.dirty());  // cached: nothing new to upload
}

TEST(FontAtlasTest, MissingCharactersAndMissingFontsShowPlaceholderBoxes) {
    LogCapture capture;
    FontAtlas none;
    EXPECT_FALSE(none.load({"/nonexistent/a.ttf", "/nonexistent/b.ttf"}, false));
    // Two missing files still give one line for the whole load.
    EXPECT_EQ(capture.lines.size(), 1u);
    for (char32_t c : {U'A', U'\u00E4', U'\U0001F600'}) {
        const GlyphQuad& g = none.glyph(c);
        EXPECT_TRUE(g.placeholder);
        EXPECT_TRUE(g.visible);
        EXPECT_GT(g.advance, 0);
    }

    // A plain return, because the half that needs no font has already been checked.
    if (!fontInstalled()) return;
    FontAtlas real;
    ASSERT_TRUE(real.loadDefault());
    // A private-use character no text font carries.
    const GlyphQuad& missing = real.glyph(0x10FFFD);
    EXPECT_TRUE(missing.placeholder);
    EXPECT_TRUE(missing.visible);
    // A newline is neither drawn nor shown as a box.
    EXPECT_FALSE(real.glyph(U'\n').visible);
}

TEST(FontAtlasTest, AFullAtlasStartsAfreshInsteadOfFailing) {
    if (!fontInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontAtlas atlas;
    ASSERT_TRUE(atlas.loadDefault());
    uint32_t generation = atlas.generation();
    // Far more distinct glyphs than one atlas holds (CJK and more from the font's coverage).
    int seen = 0;
    // Stops at the first change of generation, which tells that the atlas was emptied and
    // restarted.
    for (char32_t c = 0x20; c < 0x3000 && atlas.generation() == generation; ++c)
        if (atlas.glyph(c).visible) ++seen;
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_GT(seen, 300);
    EXPECT_TRUE(atlas.glyph(U'A').visible);
}

}  // namespace
}  // namespace hr::test
