#pragma once
// Glyphs of one TrueType font, rasterised on first use with stb_truetype as signed-distance images
// into a single-channel atlas, so text stays sharp at any size and gets its outline in the shader.
// The font is the first readable file of a list; a fallback logs one "FONT: ..." line. Characters
// the font lacks (or every character, with no font at all) show as a placeholder box.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/AtlasPacker.h"

namespace hr {

// Geometry in units of one line height (the text's characterSize), relative to the pen position
// on the left of the character and the centre of its line (y up).
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, v from the top row
    float advance = 0;
    bool visible = false;      // false for spaces and control characters
    bool placeholder = false;  // the font has no such character
};

class FontAtlas {
public:
    static constexpr const char* kPreferredFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kAtlasSize = 1024;
    // Signed-distance values: 128 on the outline, falling by kDistanceScale per pixel outside it.
    static constexpr int kPadding = 6;
    static constexpr float kDistanceScale = 128.0f / kPadding;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads the first readable font of `candidates`; with `scanSystemFonts`, any .ttf under
    // /usr/share/fonts comes after them. Returns false (and shows boxes) when none loads.
    bool load(const std::vector<std::string>& candidates, bool scanSystemFonts = true);
    // The preferred bold face, then the regular one, then any system font.
    bool loadDefault() { return load({kPreferredFont, kFallbackFont}); }
    const std::string& fontPath() const { return path_; }
    bool hasFont() const { return font_ != nullptr; }

    const GlyphQuad& glyph(char32_t codepoint);
    float advance(char32_t codepoint) { return glyph(codepoint).advance; }

    // Faces for the shaper: face 0 is the loaded font; fallbacks cover scripts it lacks (Arabic).
    // A fallback is scaled so that its em square matches face 0's. Returns its face number, or -1.
    int addFallback(const std::string& path);
    int faceCount() const { return int(faces_.size()); }
    const std::vector<unsigned char>& faceData(int face) const;
    // Font units to line heights for that face.
    float unitsToLines(int face) const;
    bool faceHasCharacter(int face, char32_t codepoint) const;
    // The glyph with that index in that face (the shaper's output), rasterised on first use.
    const GlyphQuad& glyphByIndex(int face, uint32_t index);

    // The atlas image (kAtlasSize squared, one byte per pixel) and whether it changed since the
    // last markUploaded(). When the atlas fills up it starts afresh and `generation` grows.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool dirty() const { return dirty_; }
    void markUploaded() { dirty_ = false; }
    uint32_t generation() const { return generation_; }

private:
    struct Font;
    GlyphQuad rasterize(char32_t codepoint);
    GlyphQuad rasterizeIndex(int face, int index);
    GlyphQuad placeholderGlyph();
    const GlyphQuad& placeholder();  // one box shared by every missing character
    bool place(int w, int h, const uint8_t* src, GlyphQuad& g);
    void reset();

    std::unique_ptr<Font> font_;
    std::vector<Font*> faces_;  // face 0 is font_; the rest are owned by fallbacks_
    std::vector<std::unique_ptr<Font>> fallbacks_;
    std::vector<float> faceScales_;  // font units to pixels, per face
    std::unordered_map<uint64_t, GlyphQuad> indexGlyphs_;
    std::string path_;
    float pixelScale_ = 1;  // font units to pixels
    float lineHeightPx_ = 40;
    float baselineY_ = 0;  // of the baseline above the line's centre, in line heights
    std::vector<uint8_t> pixels_;
    AtlasPacker packer_;
    std::unordered_map<char32_t, GlyphQuad> glyphs_;
    std::optional<GlyphQuad> placeholder_;
    bool dirty_ = true;
    uint32_t generation_ = 0;
};

}  // namespace hr
