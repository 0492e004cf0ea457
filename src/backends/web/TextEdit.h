#pragma once
// The edit that turns one text into another, in the only edits a game text field takes: whole
// characters removed from its end, then characters typed. The page's hidden input element reports
// its whole value after each change (a key, a phone keyboard's word completion, a paste, an input
// method's composition), and the field follows it through this edit.
#include <cstddef>
#include <string>
#include <string_view>

namespace hr {

struct TextEdit {
    size_t removed = 0;    // characters (code points) taken off the end of the old text
    std::string inserted;  // UTF-8 typed after that
};

// Keeps the longest run of whole characters both texts start with.
TextEdit textEditBetween(std::string_view from, std::string_view to);

}  // namespace hr
