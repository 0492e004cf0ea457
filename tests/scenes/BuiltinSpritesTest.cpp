/*
 * Draws each built-in sprite into memory and judges it by its alpha bytes alone, with no renderer
 * involved. One test counts clear, smoothed and solid pixels for every listed name, another probes
 * single points of shapes whose holes or outlines identify them, and the last checks that
 * registering twice leaves the sprite library as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenes/BuiltinSprites.h"

namespace hr::test {
namespace {

struct Coverage {
    size_t opaque = 0, clear = 0, partial = 0;
    bool allWhiteWhereOpaque = true;
};

// Steps four bytes at a time and reads the fourth, the alpha. Each pixel lands in exactly one of
// the three counts, so together they equal the pixel count.
Coverage measure(const ImageData& img) {
    Coverage c;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        uint8_t a = img.rgba[i + 3];
        if (a == 255)
            ++c.opaque;
        else if (a == 0)
            ++c.clear;
        else
            ++c.partial;
    }
    return c;
}

// Takes a point as fractions of width and height, so the probes hold at any sprite size. At width
// 64, u = 0.5 reads column 32; u = 1 would give 64 and is clamped to column 63. Negative fractions
// are not clamped.
uint8_t alphaAt(const ImageData& img, float u, float v) {
    int x = std::min(img.width - 1, int(u * float(img.width))),
        y = std::min(img.height - 1, int(v * float(img.height)));
    return img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3];
}

TEST(BuiltinSpritesTest, EveryShapeIsAnAntialiasedSilhouetteOnTransparency) {
    for (std::string_view name : builtinSpriteNames()) {
        SCOPED_TRACE(std::string(name));
        ImageData img = drawBuiltinSprite(name);
        ASSERT_GT(img.width, 0);
        ASSERT_EQ(img.rgba.size(), size_t(img.width) * size_t(img.height) * 4);
        Coverage c = measure(img);
        const size_t total = size_t(img.width) * size_t(img.height);
        EXPECT_GT(c.clear, total / 20) << "needs a transparent background";
        EXPECT_GT(c.opaque + c.partial, total / 10) << "needs a visible shape";
        EXPECT_GT(c.partial, 0u) << "edges must be smoothed";
        // Corners stay clear so packed neighbours never touch.
        EXPECT_EQ(img.rgba[3], 0);
        EXPECT_EQ(img.rgba[img.rgba.size() - 1], 0);
    }
}

TEST(BuiltinSpritesTest, ShapesHaveTheirCharacteristicHoles) {
    ImageData ring = drawBuiltinSprite("ring"), circle = drawBuiltinSprite("circle"),
              arrow = drawBuiltinSprite("arrow");
    EXPECT_EQ(alphaAt(ring, 0.5f, 0.5f), 0);      // a ring is open in the middle
    EXPECT_EQ(alphaAt(circle, 0.5f, 0.5f), 255);  // a circle is not
    // The arrow points up: wide near its head, a narrow stem below.
    EXPECT_EQ(alphaAt(arrow, 0.2f, 0.45f), 255);
    EXPECT_EQ(alphaAt(arrow, 0.12f, 0.8f), 0);
    EXPECT_EQ(alphaAt(arrow, 0.5f, 0.8f), 255);
}

TEST(BuiltinSpritesTest, RegisteringAddsEachNameOnceAndAgainIsHarmless) {
    registerBuiltinSprites();
    // Taken after the first registration, so the comparison below sees only what the second call
    // changes.
    uint32_t version = SpriteLibrary::version();
    for (std::string_view name : builtinSpriteNames()) {
        SpriteId id = SpriteLibrary::find(name);
        ASSERT_NE(id, 0u) << name;
        EXPECT_GT(SpriteLibrary::get(id)->width, 0);
    }
    registerBuiltinSprites();
    EXPECT_EQ(SpriteLibrary::version(), version);  // nothing re-uploaded
    EXPECT_TRUE(drawBuiltinSprite("no such sprite").rgba.empty());
}

}  // namespace
}  // namespace hr::test
