#pragma once
// The order in which the characters of one line are shown, left to right, for the browser build's
// text layout (which has no FriBidi): a small two-level reordering. A line takes the direction of
// its first letter; right-to-left letters (Arabic, Hebrew, and Arabic's presentation forms) and
// left-to-right ones (Latin, Cyrillic) and numbers each keep their own direction; spaces and
// punctuation between two letters of one direction go with them, any other with the line.
#include <cstddef>
#include <string>
#include <vector>

namespace hr {

bool isRightToLeft(char32_t c);
// 0 for a strong left-to-right character, 1 for a right-to-left one, -1 for neither (spaces,
// punctuation), which takes its direction from its neighbours.
int strongDirection(char32_t c);

// Indexes into `line`, in display order from the left.
std::vector<size_t> displayOrder(const std::u32string& line);

}  // namespace hr
