#pragma once
// Writing a frame read back from GL as a PNG file. GL hands rows bottom first; PNG wants them
// top first.
#include <cstdint>
#include <string>
#include <vector>

namespace hr {

// Rows of `width` RGBA pixels, reordered top to bottom.
std::vector<uint8_t> flipRows(const std::vector<uint8_t>& rgba, int width, int height);
// Writes bottom-first RGBA rows as an opaque PNG; false when the file cannot be written.
bool writeScreenshotPng(const std::string& path, const std::vector<uint8_t>& bottomUpRgba, int width,
                        int height);

}  // namespace hr
