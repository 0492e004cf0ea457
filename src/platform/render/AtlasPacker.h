#pragma once
// Packs rectangles into a fixed-size texture in shelves (rows as tall as their tallest entry).
// Good enough for sprites and glyphs, which come in few sizes.
#include <optional>

namespace hr {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class AtlasPacker {
public:
    AtlasPacker(int width, int height, int padding = 1) : width_(width), height_(height), padding_(padding) {}
    // A free place for a width x height rectangle, or nothing when the atlas is full.
    std::optional<AtlasRect> insert(int width, int height);
    void clear() { shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_, padding_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
};

}  // namespace hr
