/*
 * Feeds isWebAddress a table of accepted and refused addresses, covering scheme, host, forbidden
 * characters and length.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/WebAddress.h"

namespace hr::test {
namespace {

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsAddressesOfPrintableCharacters) {
    struct Case {
        std::string address;
        bool web;
    };
    // The explicit length of 21 covers the 20 characters up to the last slash plus the NUL, which
    // a plain literal would lose. The last address is 3020 characters long and is refused for its
    // length alone, as the letter a is otherwise fine.
    const Case cases[] = {
        {"https://example.org/1/privacy_policy.html", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c&d=e#f", true},
        {"https://example.org/\xC3\xA9t\xC3\xA9", true},  // a UTF-8 path
        {"", false},
        {"example.org", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--option", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/'x'", false},
        {"https://example.org/`id`", false},
        {"https://example.org\\evil", false},
        {"https://example.org/<script>", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://example.org/" + std::string(3000, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebAddress(c.address), c.web) << c.address;
}

}  // namespace
}  // namespace hr::test
