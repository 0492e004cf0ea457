// The browser build's display order: right-to-left runs reversed, neutrals between two letters of
// one direction going with them, the line's direction from its first strong letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/DisplayOrder.h"

namespace hr::test {
namespace {

TEST(DisplayOrderTest, RightToLeftRunsShowReversedInTheirLine) {
    struct Case {
        const char* what;
        std::u32string line;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        {"Latin as it is", U"abc", {0, 1, 2}},
        {"Arabic from the right", U"\u0627\u0628\u062A", {2, 1, 0}},
        {"presentation forms too", U"\uFEB3\uFEFC\uFEE1", {2, 1, 0}},
        // a left-to-right line: the Arabic word reversed in place
        {"Arabic in a Latin line", U"go \u0627\u0628 ok", {0, 1, 2, 4, 3, 5, 6, 7}},
        // a right-to-left line: the Latin word keeps its order, on the left
        {"Latin in an Arabic line", U"\u0627\u0628 OK", {3, 4, 2, 1, 0}},
        // the space between two Arabic words is theirs; the final "!" goes with the line
        {"two Arabic words", U"\u0627\u0628 \u062A\u062B!", {5, 4, 3, 2, 1, 0}},
        {"digits are left to right", U"\u0627 12", {2, 3, 1, 0}},
        // digits do not make a line left to right: its first letter does
        {"a number first in an Arabic line", U"12 \u0627", {3, 2, 0, 1}},
        {"a number's comma stays in it", U"1,000 \u0627", {6, 5, 0, 1, 2, 3, 4}},
        // the plus before a number is not part of it ("+20 pets!" in Arabic)
        {"a plus and an exclamation mark", U"+20 \u0627!", {5, 4, 3, 1, 2, 0}},
        {"numbers in a Latin line", U"DAY 1", {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(displayOrder(c.line), c.order);
    }
}

}  // namespace
}  // namespace hr::test
