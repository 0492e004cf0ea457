#pragma once
// Images made in code (RGBA8), named by a SpriteId (0 = none).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

using SpriteId = uint32_t;

struct ImageData {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
};

class SpriteLibrary {
public:
    // Adds or replaces the image under `name`.
    static SpriteId add(std::string name, ImageData image);
    static SpriteId find(std::string_view name);  // 0 when unknown
    static const ImageData* get(SpriteId id);
    static const std::string& name(SpriteId id);
    // Bumped on every add, so backends know when to upload again.
    static uint32_t version();
};

}  // namespace hr
