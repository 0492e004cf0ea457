#pragma once
// Lays a text out in lines: breaks at '\n' (a "\r\n" pair counts as one break) and places each
// character on its line by the advances a font gives. Units are those of the advances; a line is
// `lineHeight` high. The block is centred vertically on y = 0; the anchor puts x = 0 at the
// left end, the centre or the right end of each line.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/Text.h"

namespace hr {

struct PlacedChar {
    char32_t codepoint;
    float x;      // left edge of the character's advance box
    float lineY;  // centre of its line
    int line;
};

struct TextBlock {
    std::vector<PlacedChar> chars;  // line breaks are not placed
    std::vector<float> lineWidths;
    float width = 0;  // of the widest line
    float height = 0;
};

std::vector<std::u32string_view> splitLines(std::u32string_view text);
TextBlock layoutText(std::u32string_view text, const std::function<float(char32_t)>& advance,
                     TextAnchor anchor, float lineHeight = 1.0f);

}  // namespace hr
