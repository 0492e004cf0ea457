// The browser build's TextShaper (declared in backends/sdl/TextShaper.h, whose HarfBuzz and
// FriBidi version the browser build cannot link: emscripten has neither). Arabic letters first
// take the shapes they have in their word (ArabicJoining.h: presentation forms, lam-alef
// ligatures); then each character is one glyph of the first face that has it, advanced by its own
// width, and the line is put in display order (DisplayOrder.h), right-to-left runs reversed.
// Vowel marks take no room and sit centred over their letter. Latin, Cyrillic and Vietnamese
// read as on the desktop.
#include <stb/stb_truetype.h>

#include <vector>

#include "backends/sdl/TextShaper.h"
#include "backends/web/ArabicJoining.h"
#include "backends/web/DisplayOrder.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"

namespace hr {
namespace {

bool isArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

struct TextShaper::Faces {
    std::vector<stbtt_fontinfo> fonts;
};

std::vector<std::string> TextShaper::arabicFonts() {
    return {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
            "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
            "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"};
}

TextShaper::TextShaper(FontAtlas& atlas) : atlas_(atlas) {}
TextShaper::~TextShaper() = default;

void TextShaper::ensureFaces() {
    if (faces_ && int(faces_->fonts.size()) == atlas_.faceCount()) return;
    faces_ = std::make_unique<Faces>();
    for (int i = 0; i < atlas_.faceCount(); ++i) {
        const std::vector<unsigned char>& data = atlas_.faceData(i);
        stbtt_fontinfo info{};
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
        faces_->fonts.push_back(info);
    }
}

int TextShaper::faceFor(char32_t cp, int previous) const {
    if (strongDirection(cp) < 0 && previous >= 0 && atlas_.faceHasCharacter(previous, cp)) return previous;
    if (isArabic(cp))
        for (int f = 1; f < atlas_.faceCount(); ++f)
            if (atlas_.faceHasCharacter(f, cp)) return f;
    for (int f = 0; f < atlas_.faceCount(); ++f)
        if (atlas_.faceHasCharacter(f, cp)) return f;
    return 0;
}

ShapedLine TextShaper::shapeLine(const std::u32string& logical) {
    ShapedLine out;
    if (logical.empty() || atlas_.faceCount() == 0) return out;
    ensureFaces();
    const std::u32string line = joinArabic(logical);
    struct Placed {
        ShapedGlyph glyph;
        float advance = 0;
        float centre = 0;  // of the glyph's box, from its pen position
        bool mark = false;
    };
    std::vector<Placed> glyphs;
    glyphs.reserve(line.size());
    int previousFace = -1;
    for (char32_t cp : line) {
        const int face = faceFor(cp, previousFace);
        previousFace = face;
        const stbtt_fontinfo& font = faces_->fonts[size_t(face)];
        const float scale = atlas_.unitsToLines(face);
        Placed p;
        p.glyph.face = face;
        p.glyph.index = uint32_t(stbtt_FindGlyphIndex(&font, int(cp)));
        p.mark = isArabicMark(cp);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, int(p.glyph.index), &advance, &bearing);
        p.advance = p.mark ? 0.0f : float(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (stbtt_GetGlyphBox(&font, int(p.glyph.index), &x0, &y0, &x1, &y1))
            p.centre = float(x0 + x1) * 0.5f * scale;
        glyphs.push_back(p);
    }
    const std::vector<size_t> order = displayOrder(line);
    float pen = 0;
    for (size_t k : order) {
        glyphs[k].glyph.x = pen;
        pen += glyphs[k].advance;
    }
    // A mark goes over the letter it follows in reading order, wherever the reordering put it.
    for (size_t k = 0; k < glyphs.size(); ++k) {
        if (!glyphs[k].mark) continue;
        size_t base = k;
        while (base > 0 && glyphs[base].mark) --base;
        if (glyphs[base].mark) continue;
        glyphs[k].glyph.x = glyphs[base].glyph.x + glyphs[base].centre - glyphs[k].centre;
    }
    for (size_t k : order) out.glyphs.push_back(glyphs[k].glyph);
    out.width = pen;
    return out;
}

std::vector<ShapedLine> TextShaper::shape(const std::string& utf8) {
    std::vector<ShapedLine> lines;
    const std::u32string text = utf8::decode(utf8);
    for (std::u32string_view line : splitLines(text)) lines.push_back(shapeLine(std::u32string(line)));
    return lines;
}

}  // namespace hr
