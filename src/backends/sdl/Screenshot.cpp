/*
 * Turns a GL read-back upright, makes it opaque and encodes it with stb_image_write.
 */
#include "backends/sdl/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cstring>

namespace hr {

// Expects at least width * height * 4 bytes. With height 3, output row 0 comes from input row 2.
std::vector<uint8_t> flipRows(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> out(rgba.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(y) * row], &rgba[size_t(height - 1 - y) * row], row);
    return out;
}

bool writeScreenshotPng(const std::string& path, const std::vector<uint8_t>& bottomUp, int width,
                        int height) {
    // Keeps flipRows() within the buffer; a longer one passes and its excess is not written.
    if (width <= 0 || height <= 0 || bottomUp.size() < size_t(width) * size_t(height) * 4) return false;
    std::vector<uint8_t> top = flipRows(bottomUp, width, height);
    for (size_t i = 3; i < top.size(); i += 4) top[i] = 255;  // the frame is opaque whatever GL left in alpha
    return stbi_write_png(path.c_str(), width, height, 4, top.data(), width * 4) != 0;
}

}  // namespace hr
