/*
 * Measures each line in full before placing its characters, because the anchor offset depends on
 * the line's width. `advance` therefore runs twice per character and must answer the same both
 * times.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace hr {

// The views point into `text`, whose storage must outlive them.
std::vector<std::u32string_view> splitLines(std::u32string_view text) {
    std::vector<std::u32string_view> lines;
    size_t start = 0;
    // Runs one step past the end to close the last line: empty text gives one empty line, "a\n"
    // gives two.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') continue;
        size_t end = i;
        if (end > start && text[end - 1] == U'\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = i + 1;
    }
    return lines;
}

TextBlock layoutText(std::u32string_view text, const std::function<float(char32_t)>& advance,
                     TextAnchor anchor, float lineHeight) {
    TextBlock block;
    std::vector<std::u32string_view> lines = splitLines(text);
    block.height = lineHeight * float(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        float width = 0;
        for (char32_t c : lines[li]) width += advance(c);
        block.lineWidths.push_back(width);
        block.width = std::max(block.width, width);

        float x = anchor == TextAnchor::Left ? 0.0f : (anchor == TextAnchor::Right ? -width : -width * 0.5f);
        float y = block.height * 0.5f - lineHeight * (float(li) + 0.5f);
        for (char32_t c : lines[li]) {
            block.chars.push_back({c, x, y, int(li)});
            x += advance(c);
        }
    }
    return block;
}

}  // namespace hr
