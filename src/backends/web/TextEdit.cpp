#include "backends/web/TextEdit.h"

#include "platform/render/Utf8.h"

namespace hr {

TextEdit textEditBetween(std::string_view from, std::string_view to) {
    // Compared as code points: two characters may share their first bytes ("é" and "è").
    const std::u32string a = utf8::decode(from);
    const std::u32string b = utf8::decode(to);
    size_t kept = 0;
    while (kept < a.size() && kept < b.size() && a[kept] == b[kept]) ++kept;
    TextEdit edit;
    edit.removed = a.size() - kept;
    for (size_t i = kept; i < b.size(); ++i) utf8::append(edit.inserted, b[i]);
    return edit;
}

}  // namespace hr
