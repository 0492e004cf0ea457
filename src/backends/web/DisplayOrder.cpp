#include "backends/web/DisplayOrder.h"

#include <algorithm>

namespace hr {
namespace {

// Letters of left-to-right scripts and digits are strong; spaces and punctuation are not.
bool isStrongLeftToRight(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return !isRightToLeft(c) && !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F);
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// A comma, point, colon, slash, plus or minus between two digits belongs to their number.
bool joinsDigits(char32_t c) { return c == ',' || c == '.' || c == ':' || c == '/' || c == '+' || c == '-'; }

// Embedding levels: 0/1 for a left-to-right line, 1/2 for a right-to-left one. A line's direction
// is its first letter's; digits do not decide it. In a right-to-left line a number reads left to
// right but stands among the right-to-left letters: spaces and punctuation beside it go with them.
std::vector<int> levelsOf(const std::u32string& line) {
    int paragraph = 0;
    for (char32_t c : line)
        if (int s = strongDirection(c); s >= 0 && !isDigit(c)) {
            paragraph = s;
            break;
        }
    const size_t n = line.size();
    std::vector<int> direction(n, -1);
    for (size_t i = 0; i < n; ++i) direction[i] = strongDirection(line[i]);
    // In a right-to-left line, -2 marks a number's characters.
    constexpr int kNumber = -2;
    if (paragraph == 1) {
        for (size_t i = 0; i < n; ++i)
            if (isDigit(line[i])) direction[i] = kNumber;
        for (size_t i = 1; i + 1 < n; ++i)
            if (joinsDigits(line[i]) && isDigit(line[i - 1]) && isDigit(line[i + 1])) direction[i] = kNumber;
    }
    const auto side = [&](size_t i) { return direction[i] == kNumber ? 1 : direction[i]; };
    for (size_t i = 0; i < n;) {
        if (direction[i] != -1) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && direction[j] == -1) ++j;
        const int before = i > 0 ? side(i - 1) : paragraph;
        const int after = j < n ? side(j) : paragraph;
        std::fill(direction.begin() + long(i), direction.begin() + long(j),
                  before == after ? before : paragraph);
        i = j;
    }
    std::vector<int> levels(n);
    for (size_t i = 0; i < n; ++i) levels[i] = paragraph == 0 ? direction[i] : (direction[i] == 1 ? 1 : 2);
    return levels;
}

}  // namespace

bool isRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

int strongDirection(char32_t c) {
    if (isRightToLeft(c)) return 1;
    if (isStrongLeftToRight(c)) return 0;
    return -1;
}

std::vector<size_t> displayOrder(const std::u32string& line) {
    std::vector<size_t> order(line.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (line.empty()) return order;
    // From the highest level down to the lowest odd one, reverse every stretch at that level or
    // above.
    const std::vector<int> levels = levelsOf(line);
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
    return order;
}

}  // namespace hr
