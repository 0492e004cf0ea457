// The browser build's Arabic joining: words become the presentation forms a joined word is drawn
// with, and the game's own Arabic texts keep no letter unjoined.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/ArabicJoining.h"
#include "platform/render/Utf8.h"
#include "scenes/Translations.h"

namespace hr::test {
namespace {

std::vector<uint32_t> codePoints(const std::u32string& s) { return {s.begin(), s.end()}; }

TEST(ArabicJoiningTest, LettersTakeTheirFormsInTheWord) {
    struct Case {
        const char* what;
        std::u32string logical;
        std::u32string shown;
    };
    const Case cases[] = {
        // seen initial; lam-alef, final after seen; meem alone after the alef, which joins nothing after it
        {"salaam", U"\u0633\u0644\u0627\u0645", U"\uFEB3\uFEFC\uFEE1"},
        // meem initial, reh final; hah starts again after reh, beh medial, alef final
        {"marhaba", U"\u0645\u0631\u062D\u0628\u0627", U"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E"},
        {"play", U"\u0644\u0639\u0628", U"\uFEDF\uFECC\uFE90"},
        // marks stay in place and do not break the join
        {"shukran", U"\u0634\u064F\u0643\u0631\u064B\u0627", U"\uFEB7\u064F\uFEDC\uFEAE\u064B\uFE8D"},
        {"lam-alef alone", U"\u0644\u0627", U"\uFEFB"},
        {"lam-alef with hamza", U"\u0623\u0644\u0623", U"\uFE83\uFEF7"},
        // alef maksura's joined forms come from Forms-A
        {"ala", U"\u0639\u0644\u0649", U"\uFECB\uFEE0\uFEF0"},
        {"a space ends the word", U"\u0645\u0646 \u0647\u0648", U"\uFEE3\uFEE6 \uFEEB\uFEEE"},
        {"tatweel joins", U"\u0628\u0640", U"\uFE91\u0640"},
        {"hamza joins nothing", U"\u0628\u0621\u0628", U"\uFE8F\uFE80\uFE8F"},
        {"Persian letters", U"\u06AF\u067E", U"\uFB94\uFB57"},
        {"Latin and digits untouched", U"Play 3 \u0644\u0627", U"Play 3 \uFEFB"},
        {"a letter without forms stays", U"\u0628\u063B\u0628", U"\uFE8F\u063B\uFE8F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codePoints(joinArabic(c.logical)), codePoints(c.shown));
    }
}

TEST(ArabicJoiningTest, NoLetterOfTheGamesArabicTextsIsLeftUnjoined) {
    // A letter left in its base code point would be drawn in its isolated shape mid-word.
    const auto isBaseLetter = [](char32_t c) {
        return (c >= 0x0620 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3);
    };
    for (const char* english :
         {"PLAY", "Tap to change your name", "SPEED", "UPGRADE", "START HERD", "Your leader runs faster"}) {
        SCOPED_TRACE(english);
        const Translation* t = findTranslation(english);
        ASSERT_NE(t, nullptr);
        for (char32_t c : joinArabic(utf8::decode(t->Oman))) {
            EXPECT_FALSE(isBaseLetter(c)) << std::hex << uint32_t(c);
        }
    }
}

}  // namespace
}  // namespace hr::test
