#pragma once
// Arabic letters in the shapes they take in a word, for the browser build, whose text layout has
// no HarfBuzz: each letter becomes its isolated, initial, medial or final presentation form
// (Unicode's Arabic Presentation Forms-B, and Forms-A for the few letters B lacks) by whether it
// joins the letters on either side, as its joining type (dual, right, none, join-causing or
// transparent) allows; lam followed by alef becomes one lam-alef ligature. Fonts with those forms
// in their character map (Noto Sans Arabic has them) then draw the word joined, a glyph per form.
#include <string>
#include <string_view>

namespace hr {

// `logical`: one line in the order it is read (before any right-to-left reordering). Characters
// of other scripts, vowel marks and letters without presentation forms are kept as they are.
std::u32string joinArabic(std::u32string_view logical);

// A mark (a vowel sign, shadda) that sits on the letter before it and takes no room of its own.
bool isArabicMark(char32_t c);

}  // namespace hr
