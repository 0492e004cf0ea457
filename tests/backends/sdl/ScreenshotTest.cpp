#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "backends/sdl/Screenshot.h"

namespace hr::test {
namespace {

TEST(ScreenshotTest, WritesTopRowFirstAndOpaque) {
    // Two rows as GL reads them: the bottom row (red) first, then the top row (green).
    const int w = 3, h = 2;
    std::vector<uint8_t> bottomUp;
    for (int x = 0; x < w; ++x) bottomUp.insert(bottomUp.end(), {255, 0, 0, 0});
    for (int x = 0; x < w; ++x) bottomUp.insert(bottomUp.end(), {0, 255, 0, 10});
    auto path = (std::filesystem::temp_directory_path() / "herdrush_screenshot_test.png").string();
    ASSERT_TRUE(writeScreenshotPng(path, bottomUp, w, h));

    int rw = 0, rh = 0, n = 0;
    unsigned char* img = stbi_load(path.c_str(), &rw, &rh, &n, 4);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(img[1], 255);                // top-left is green
    EXPECT_EQ(img[3], 255);                // and opaque
    EXPECT_EQ(img[(w * 1) * 4 + 0], 255);  // bottom-left is red
    stbi_image_free(img);
    std::filesystem::remove(path);

    EXPECT_FALSE(writeScreenshotPng("/nonexistent-dir/x.png", bottomUp, w, h));
    EXPECT_FALSE(writeScreenshotPng(path, bottomUp, w, h + 1));  // too few pixels
}

}  // namespace
}  // namespace hr::test
