/*
 * Looks glyphs up by character or by face and index, and rasterises on a miss into one shared
 * atlas. Both routes pass through place(), which packs the image, and end in their own cache of
 * GlyphQuads. When the packer is full, place() calls reset(), which empties both caches, the
 * placeholder and the pixels together, so no cached quad outlives the image it points into. load()
 * comes first, since it sets the scale and baseline used for all later geometry; addFallback()
 * needs its face 0.
 */
#include "backends/sdl/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace hr {

// stb keeps a pointer into the file bytes, so data must live as long as info and must not change
// after stbtt_InitFont. Fonts are held by unique_ptr, which keeps the addresses in faces_ steady.
struct FontAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

constexpr float kRasterLineHeight = 44.0f;  // pixels per line in the atlas

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file and an empty one give the same empty result, which callers treat as no font.
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> systemFonts() {
    std::vector<std::string> found;
    std::error_code ec;
    // With the error code, a missing directory ends the scan with an empty list instead of
    // throwing.
    std::filesystem::recursive_directory_iterator it("/usr/share/fonts", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        if (p.extension() == ".ttf" || p.extension() == ".TTF") found.push_back(p.string());
    }
    // Directory order is unspecified; sorting makes the choice repeatable for the same set of
    // files.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

FontAtlas::FontAtlas() : pixels_(size_t(kAtlasSize) * kAtlasSize, 0), packer_(kAtlasSize, kAtlasSize, 2) {}
// Defined here because destroying a unique_ptr<Font> needs the complete Font type, which the
// header only declares.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::load(const std::vector<std::string>& candidates, bool scanSystemFonts) {
    font_.reset();
    faces_.clear();
    fallbacks_.clear();
    faceScales_.clear();
    path_.clear();
    // Cached glyphs belong to the old font and its scale, so they go before another is loaded.
    reset();
    std::vector<std::string> order = candidates;
    bool scanned = false;
    for (size_t i = 0;; ++i) {
        // The system fonts are appended once, only after every candidate has failed, so the slow
        // directory walk is skipped when a named font loads.
        if (i == order.size()) {
            if (!scanSystemFonts || scanned) break;
            scanned = true;
            auto more = systemFonts();
            order.insert(order.end(), more.begin(), more.end());
            if (i == order.size()) break;
        }
        auto font = std::make_unique<Font>();
        font->data = readFile(order[i]);
        if (font->data.empty()) continue;
        int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) continue;
        font_ = std::move(font);
        path_ = order[i];
        break;
    }

    if (!font_) {
        log::error("FONT: no readable TrueType font found; text shows as boxes");
        lineHeightPx_ = kRasterLineHeight;
        baselineY_ = -0.25f;
        return false;
    }
    if (candidates.empty() || path_ != candidates.front())
        log::debug("FONT: " +
                   (candidates.empty() ? std::string("no font named") : candidates.front() + " unreadable") +
                   "; using " + path_);

    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
    // The descent is negative in font units. An ascent of 1900 and a descent of -500 span 2400
    // units, so the scale is 44 / 2400, about 0.0183, and the baseline below comes to 0.5 - 1900 /
    // 2400, about -0.29.
    pixelScale_ = kRasterLineHeight / float(ascent - descent);
    lineHeightPx_ = kRasterLineHeight;
    // The line box runs from the descent (bottom) to the ascent (top), centred on y = 0.
    baselineY_ = 0.5f - float(ascent) / float(ascent - descent);
    faces_.push_back(font_.get());
    faceScales_.push_back(pixelScale_);
    return true;
}

// Nothing is stored until the font has parsed, so a failure leaves the face list as it was. faces_
// and faceScales_ must grow together, as one face number indexes both.
int FontAtlas::addFallback(const std::string& path) {
    if (!font_) return -1;
    auto font = std::make_unique<Font>();
    font->data = readFile(path);
    if (font->data.empty()) return -1;
    int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) return -1;
    // The same em size in pixels as face 0.
    const float emPixels = pixelScale_ / stbtt_ScaleForMappingEmToPixels(&font_->info, 1.0f);
    faceScales_.push_back(stbtt_ScaleForMappingEmToPixels(&font->info, emPixels));
    faces_.push_back(font.get());
    fallbacks_.push_back(std::move(font));
    return int(faces_.size()) - 1;
}

const std::vector<unsigned char>& FontAtlas::faceData(int face) const {
    // An out-of-range face throws here through at(), unlike faceHasCharacter(), which answers
    // false.
    return faces_.at(size_t(face))->data;
}

float FontAtlas::unitsToLines(int face) const { return faceScales_.at(size_t(face)) / lineHeightPx_; }

bool FontAtlas::faceHasCharacter(int face, char32_t cp) const {
    if (face < 0 || face >= faceCount()) return false;
    return stbtt_FindGlyphIndex(&faces_[size_t(face)]->info, int(cp)) != 0;
}

const GlyphQuad& FontAtlas::glyphByIndex(int face, uint32_t index) {
    // The face fills the high half and the index the low half, so face 1 with index 5 gives
    // 0x100000005 and equal indices in different faces stay apart.
    const uint64_t key = (uint64_t(uint32_t(face)) << 32) | index;
    if (auto it = indexGlyphs_.find(key); it != indexGlyphs_.end()) return it->second;
    // Index 0 is the font's missing-glyph entry. The quad is built by value and stored afterwards,
    // because rasterising can empty this very map.
    GlyphQuad g =
        (face < 0 || face >= faceCount() || index == 0) ? placeholder() : rasterizeIndex(face, int(index));
    return indexGlyphs_.emplace(key, g).first->second;
}

GlyphQuad FontAtlas::rasterizeIndex(int face, int index) {
    GlyphQuad g;
    const stbtt_fontinfo& info = faces_[size_t(face)]->info;
    const float scale = faceScales_[size_t(face)];
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = float(advance) * scale / lineHeightPx_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info, scale, index, kPadding, 128, kDistanceScale, &w, &h, &xoff, &yoff);
    // A glyph without an outline has no image but keeps its advance, so the pen still moves.
    if (!sdf) return g;
    g.visible = place(w, h, sdf, g);
    stbtt_FreeSDF(sdf, nullptr);
    const float lh = lineHeightPx_;
    g.x0 = float(xoff) / lh, g.x1 = float(xoff + w) / lh;
    // Fallback faces use face 0's baseline too, so mixed scripts line up.
    g.y1 = baselineY_ - float(yoff) / lh;
    g.y0 = baselineY_ - float(yoff + h) / lh;
    return g;
}

void FontAtlas::reset() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    packer_.clear();
    glyphs_.clear();
    indexGlyphs_.clear();
    placeholder_.reset();
    dirty_ = true;
    // The new number tells holders of older quads that their atlas coordinates no longer apply.
    ++generation_;
}

const GlyphQuad& FontAtlas::glyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    GlyphQuad g = rasterize(cp);
    return glyphs_.emplace(cp, g).first->second;
}

// Writes only the texture coordinates of g; callers set the rest. As reset() can run in here, g
// must be a local quad and not a cache entry.
bool FontAtlas::place(int w, int h, const uint8_t* src, GlyphQuad& g) {
    auto spot = packer_.insert(w, h);
    if (!spot) {
        // Full: start a fresh atlas. Glyphs handed out earlier this frame may point at stale
        // pixels for one frame; the next layout asks again.
        reset();
        spot = packer_.insert(w, h);
        // An image that does not fit even an empty atlas is left out, and the caller marks the
        // glyph invisible.
        if (!spot) return false;
    }
    for (int y = 0; y < h; ++y)
        std::copy(src + size_t(y) * w, src + size_t(y) * w + w,
                  pixels_.begin() + (size_t(spot->y + y) * kAtlasSize + spot->x));
    float s = float(kAtlasSize);
    // With a 1024-pixel atlas, a 64-pixel-wide image at x = 256 spans u from 0.25 to 0.3125.
    g.u0 = float(spot->x) / s, g.v0 = float(spot->y) / s;
    g.u1 = float(spot->x + w) / s, g.v1 = float(spot->y + h) / s;
    dirty_ = true;
    return true;
}

const GlyphQuad& FontAtlas::placeholder() {
    if (!placeholder_) placeholder_ = placeholderGlyph();
    return *placeholder_;
}

GlyphQuad FontAtlas::placeholderGlyph() {
    // A hollow box as tall as a capital letter, drawn as a distance image like real glyphs.
    const float lh = lineHeightPx_;
    // At 44 pixels per line the box is 19 by 26, and the padding makes the image 31 by 38.
    const int boxW = int(lh * 0.45f), boxH = int(lh * 0.6f), stroke = 3;
    const int w = boxW + 2 * kPadding, h = boxH + 2 * kPadding;
    std::vector<uint8_t> img(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = float(x) + 0.5f - kPadding, py = float(y) + 0.5f - kPadding;
            // Distance to the rectangle's outline, then to the band of the stroke around it.
            float dx = std::max(-px, px - float(boxW)), dy = std::max(-py, py - float(boxH));
            float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
            float inside = std::min(std::max(dx, dy), 0.0f);
            float edge = std::fabs(outside + inside);
            // The value is 160 on the outline, 128 at the stroke's edge 1.5 pixels away, and 0
            // from 7.5 pixels on.
            float v = 128.0f + (float(stroke) * 0.5f - edge) * kDistanceScale;
            img[size_t(y) * w + x] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
    GlyphQuad g;
    g.placeholder = true;
    g.visible = place(w, h, img.data(), g);
    // The padding hangs to the left of the pen, so the box itself starts 0.06 of a line in; the
    // advance adds 0.14, leaving 0.08 on the right.
    float left = lh * 0.06f - kPadding;
    g.x0 = left / lh, g.x1 = (left + float(w)) / lh;
    g.y1 = baselineY_ + float(boxH + kPadding) / lh;
    g.y0 = baselineY_ - float(kPadding) / lh;
    g.advance = (float(boxW) + lh * 0.14f) / lh;
    return g;
}

GlyphQuad FontAtlas::rasterize(char32_t cp) {
    GlyphQuad g;
    if (cp < 0x20 || cp == 0x7F) return g;  // control characters take no room
    if (!font_) {
        // Without a font, a space still needs a width, or words drawn as boxes would run together.
        if (cp == U' ') {
            g.advance = 0.3f;
            return g;
        }
        return placeholder();
    }
    int index = stbtt_FindGlyphIndex(&font_->info, int(cp));
    if (index == 0) return placeholder();

    int advance, bearing;
    stbtt_GetGlyphHMetrics(&font_->info, index, &advance, &bearing);
    g.advance = float(advance) * pixelScale_ / lineHeightPx_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&font_->info, pixelScale_, index, kPadding, 128, kDistanceScale,
                                           &w, &h, &xoff, &yoff);
    if (!sdf) return g;  // a blank glyph such as a space
    g.visible = place(w, h, sdf, g);
    stbtt_FreeSDF(sdf, nullptr);
    const float lh = lineHeightPx_;
    g.x0 = float(xoff) / lh, g.x1 = float(xoff + w) / lh;
    // stb's offsets run downward from the baseline.
    g.y1 = baselineY_ - float(yoff) / lh;
    // The image's row 0 is its top, so the larger downward offset gives the lower edge y0.
    g.y0 = baselineY_ - float(yoff + h) / lh;
    return g;
}

}  // namespace hr
