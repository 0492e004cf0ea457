#pragma once
// Turns a UTF-8 text into positioned glyphs of the atlas's faces: each line is split into runs of
// one direction (FriBidi's embedding levels) and one face, each run is shaped with HarfBuzz (so
// Arabic letters join and Vietnamese marks sit on their letters), and the runs are put in display
// order, right-to-left ones reversed. Units are line heights; x runs from 0 at the line's left.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/FontAtlas.h"

namespace hr {

struct ShapedGlyph {
    int face = 0;
    uint32_t index = 0;  // glyph index in the face; 0 is the face's missing-glyph box
    float x = 0, y = 0;  // pen position plus the shaper's offset
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // in display order, left to right
    float width = 0;
};

class TextShaper {
public:
    // Fonts that cover Arabic where the main face does not; the first readable one is used.
    static std::vector<std::string> arabicFonts();

    explicit TextShaper(FontAtlas& atlas);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Breaks at '\n' ("\r\n" counts as one break).
    std::vector<ShapedLine> shape(const std::string& utf8);
    ShapedLine shapeLine(const std::u32string& line);

private:
    struct Faces;
    void ensureFaces();
    int faceFor(char32_t cp, int previous) const;

    FontAtlas& atlas_;
    std::unique_ptr<Faces> faces_;
};

}  // namespace hr
