#include "platform/services/WebAddress.h"

#include <cctype>

namespace hr {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool allowedCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of UTF-8 sequences (an internationalised path) pass; ASCII must be printable.
    if (u >= 0x80) return true;
    if (u <= 0x20 || u == 0x7F) return false;
    return c != '"' && c != '\'' && c != '`' && c != '\\' && c != '<' && c != '>';
}

}  // namespace

bool isWebAddress(std::string_view address) {
    if (address.size() > kLongestWebAddress) return false;
    size_t rest = 0;
    if (startsWithNoCase(address, "https://"))
        rest = 8;
    else if (startsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    // A host comes first: not empty, and not the start of a path.
    if (rest >= address.size() || address[rest] == '/' || address[rest] == '?' || address[rest] == '#')
        return false;
    for (char c : address)
        if (!allowedCharacter(c)) return false;
    return true;
}

}  // namespace hr
