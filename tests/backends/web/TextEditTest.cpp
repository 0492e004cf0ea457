// The page's text input reports its whole value; the field follows it by removing characters from
// its end and typing the rest.
#include <gtest/gtest.h>

#include <string>

#include "backends/web/TextEdit.h"

namespace hr::test {
namespace {

TEST(TextEditTest, TheFieldKeepsTheLongestSharedStartInWholeCharacters) {
    struct Case {
        const char* from;
        const char* to;
        size_t removed;
        const char* inserted;
    };
    const Case cases[] = {
        {"", "Ann", 0, "Ann"},                                // typed into an empty field
        {"Ann", "Anna", 0, "a"},                              // one more key
        {"Anna", "Ann", 1, ""},                               // backspace
        {"Ann", "", 3, ""},                                   // cleared
        {"teh", "the ", 2, "he "},                            // a phone keyboard corrected the word
        {"Ann", "Ann", 0, ""},                                // nothing changed
        {"Jos\xC3\xA9", "Jos\xC3\xA8", 1, "\xC3\xA8"},        // é and è share their first byte
        {"\xD8\xB3\xD9\x84", "\xD8\xB3", 1, ""},              // one Arabic letter (two bytes) removed
        {"Bo", "Bo\xF0\x9F\x90\x91", 0, "\xF0\x9F\x90\x91"},  // a character outside the BMP
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const TextEdit edit = textEditBetween(c.from, c.to);
        EXPECT_EQ(edit.removed, c.removed);
        EXPECT_EQ(edit.inserted, c.inserted);
    }
}

}  // namespace
}  // namespace hr::test
