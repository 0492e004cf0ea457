/*
 * Fills a shelf from left to right, then opens the next above it; room left on a closed shelf
 * stays unused until clear.
 */
#include "platform/render/AtlasPacker.h"

#include <algorithm>

namespace hr {

std::optional<AtlasRect> AtlasPacker::insert(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    // With padding 1, a 32-wide entry takes 33.
    int pw = w + padding_, ph = h + padding_;
    if (pw > width_ || ph > height_) return std::nullopt;
    if (cursorX_ + pw > width_) {
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + ph > height_) return std::nullopt;
    AtlasRect r{cursorX_, shelfY_, w, h};
    cursorX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return r;
}

}  // namespace hr
