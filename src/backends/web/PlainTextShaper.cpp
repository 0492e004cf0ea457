// The browser build's TextShaper (declared in backends/sdl/TextShaper.h, whose HarfBuzz and
// FriBidi version the browser build cannot link: emscripten has neither). Each character is one
// glyph of the first face that has it, advanced by its own width; right-to-left letters (Arabic,
// Hebrew) are put in display order by a small two-level reordering: a paragraph takes the
// direction of its first strong letter, spaces and punctuation between two letters of one
// direction go with them, everything else with the paragraph. Arabic letters show in their
// isolated forms, unjoined; Latin, Cyrillic and Vietnamese read as on the desktop.
#include <stb/stb_truetype.h>

#include <algorithm>
#include <vector>

#include "backends/sdl/TextShaper.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"

namespace hr {
namespace {

bool isRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Letters of left-to-right scripts and digits are strong; spaces and punctuation are not.
bool isStrongLeftToRight(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return !isRightToLeft(c) && !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F);
}

// 0 left to right, 1 right to left, -1 neither.
int strength(char32_t c) {
    if (isRightToLeft(c)) return 1;
    if (isStrongLeftToRight(c)) return 0;
    return -1;
}

// Embedding levels: 0/1 for a left-to-right paragraph, 1/2 for a right-to-left one.
std::vector<int> levelsOf(const std::u32string& line) {
    int paragraph = 0;
    for (char32_t c : line)
        if (int s = strength(c); s >= 0) {
            paragraph = s;
            break;
        }
    std::vector<int> direction(line.size(), -1);
    for (size_t i = 0; i < line.size(); ++i) direction[i] = strength(line[i]);
    for (size_t i = 0; i < line.size();) {
        if (direction[i] >= 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < line.size() && direction[j] < 0) ++j;
        const int before = i > 0 ? direction[i - 1] : paragraph;
        const int after = j < line.size() ? direction[j] : paragraph;
        std::fill(direction.begin() + long(i), direction.begin() + long(j),
                  before == after ? before : paragraph);
        i = j;
    }
    std::vector<int> levels(line.size());
    for (size_t i = 0; i < line.size(); ++i)
        levels[i] = paragraph == 0 ? direction[i] : (direction[i] == 1 ? 1 : 2);
    return levels;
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
    if (strength(cp) < 0 && previous >= 0 && atlas_.faceHasCharacter(previous, cp)) return previous;
    if (isArabic(cp))
        for (int f = 1; f < atlas_.faceCount(); ++f)
            if (atlas_.faceHasCharacter(f, cp)) return f;
    for (int f = 0; f < atlas_.faceCount(); ++f)
        if (atlas_.faceHasCharacter(f, cp)) return f;
    return 0;
}

ShapedLine TextShaper::shapeLine(const std::u32string& line) {
    ShapedLine out;
    if (line.empty() || atlas_.faceCount() == 0) return out;
    ensureFaces();
    struct Placed {
        ShapedGlyph glyph;
        float advance;
    };
    std::vector<Placed> glyphs;
    glyphs.reserve(line.size());
    int previousFace = -1;
    for (char32_t cp : line) {
        const int face = faceFor(cp, previousFace);
        previousFace = face;
        const stbtt_fontinfo& font = faces_->fonts[size_t(face)];
        Placed p{};
        p.glyph.face = face;
        p.glyph.index = uint32_t(stbtt_FindGlyphIndex(&font, int(cp)));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, int(p.glyph.index), &advance, &bearing);
        p.advance = float(advance) * atlas_.unitsToLines(face);
        glyphs.push_back(p);
    }
    // Display order: from the highest level down to the lowest odd one, reverse every stretch at
    // that level or above.
    const std::vector<int> levels = levelsOf(line);
    std::vector<size_t> order(line.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const int highest = *std::max_element(levels.begin(), levels.end());
    for (int level = highest; level >= 1; --level)
        for (size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + long(i), order.begin() + long(j));
            i = j;
        }
    float pen = 0;
    for (size_t k : order) {
        ShapedGlyph g = glyphs[k].glyph;
        g.x = pen;
        g.y = 0;
        out.glyphs.push_back(g);
        pen += glyphs[k].advance;
    }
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
