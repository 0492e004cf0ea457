#include "backends/web/ArabicJoining.h"

#include <algorithm>
#include <array>
#include <vector>

namespace hr {
namespace {

// A letter's presentation forms; 0 where it has none. A letter with an initial form joins on both
// sides (dual-joining), one with only a final form joins the letter before it (right-joining), one
// with only an isolated form joins neither.
struct Forms {
    char32_t letter, isolated, final, initial, medial;
};

// Sorted by letter.
constexpr std::array<Forms, 44> kForms{{
    {0x0621, 0xFE80, 0, 0, 0},                 // hamza
    {0x0622, 0xFE81, 0xFE82, 0, 0},            // alef with madda above
    {0x0623, 0xFE83, 0xFE84, 0, 0},            // alef with hamza above
    {0x0624, 0xFE85, 0xFE86, 0, 0},            // waw with hamza above
    {0x0625, 0xFE87, 0xFE88, 0, 0},            // alef with hamza below
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},  // yeh with hamza above
    {0x0627, 0xFE8D, 0xFE8E, 0, 0},            // alef
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},  // beh
    {0x0629, 0xFE93, 0xFE94, 0, 0},            // teh marbuta
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},  // teh
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},  // theh
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},  // jeem
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},  // hah
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},  // khah
    {0x062F, 0xFEA9, 0xFEAA, 0, 0},            // dal
    {0x0630, 0xFEAB, 0xFEAC, 0, 0},            // thal
    {0x0631, 0xFEAD, 0xFEAE, 0, 0},            // reh
    {0x0632, 0xFEAF, 0xFEB0, 0, 0},            // zain
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},  // seen
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},  // sheen
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},  // sad
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},  // dad
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},  // tah
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},  // zah
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},  // ain
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},  // ghain
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},  // feh
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},  // qaf
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},  // kaf
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},  // lam
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},  // meem
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},  // noon
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},  // heh
    {0x0648, 0xFEED, 0xFEEE, 0, 0},            // waw
    {0x0649, 0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9},  // alef maksura (its joined forms are in Forms-A)
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},  // yeh
    {0x0671, 0xFB50, 0xFB51, 0, 0},            // alef wasla
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},  // peh
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},  // tcheh
    {0x0698, 0xFB8A, 0xFB8B, 0, 0},            // jeh
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},  // keheh
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},  // gaf
    {0x06C1, 0xFBA6, 0xFBA7, 0xFBA8, 0xFBA9},  // heh goal
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},  // farsi yeh
}};

constexpr char32_t kLam = 0x0644;
constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kZeroWidthJoiner = 0x200D;

// Lam followed by one of these alefs: the ligature's isolated and final forms.
struct LamAlef {
    char32_t alef, isolated, final;
};
constexpr std::array<LamAlef, 4> kLamAlef{{
    {0x0622, 0xFEF5, 0xFEF6},
    {0x0623, 0xFEF7, 0xFEF8},
    {0x0625, 0xFEF9, 0xFEFA},
    {0x0627, 0xFEFB, 0xFEFC},
}};

const Forms* formsOf(char32_t c) {
    const auto it = std::lower_bound(kForms.begin(), kForms.end(), c,
                                     [](const Forms& f, char32_t v) { return f.letter < v; });
    return it != kForms.end() && it->letter == c ? &*it : nullptr;
}

const LamAlef* lamAlefOf(char32_t alef) {
    for (const LamAlef& l : kLamAlef)
        if (l.alef == alef) return &l;
    return nullptr;
}

enum class Joining { None, Right, Dual, Causing, Transparent };

Joining joiningOf(char32_t c) {
    if (isArabicMark(c)) return Joining::Transparent;
    if (c == kTatweel || c == kZeroWidthJoiner) return Joining::Causing;
    const Forms* f = formsOf(c);
    if (!f) return Joining::None;
    if (f->initial) return Joining::Dual;
    return f->final ? Joining::Right : Joining::None;
}

// Whether a letter of this type links to the letter after it / before it.
bool linksForward(Joining j) { return j == Joining::Dual || j == Joining::Causing; }
bool linksBack(Joining j) { return j == Joining::Dual || j == Joining::Causing || j == Joining::Right; }

}  // namespace

bool isArabicMark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}

std::u32string joinArabic(std::u32string_view text) {
    const size_t n = text.size();
    std::vector<Joining> types(n);
    for (size_t i = 0; i < n; ++i) types[i] = joiningOf(text[i]);
    // Marks sit on their letter and do not break the join: the neighbours are the nearest letters
    // that are not marks.
    std::vector<bool> joinsBefore(n, false), joinsAfter(n, false);
    size_t previous = n;  // none yet
    for (size_t i = 0; i < n; ++i) {
        if (types[i] == Joining::Transparent) continue;
        if (previous != n && linksForward(types[previous]) && linksBack(types[i])) {
            joinsAfter[previous] = true;
            joinsBefore[i] = true;
        }
        previous = i;
    }
    std::u32string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (c == kLam && i + 1 < n)
            if (const LamAlef* ligature = lamAlefOf(text[i + 1])) {
                out.push_back(joinsBefore[i] ? ligature->final : ligature->isolated);
                ++i;
                continue;
            }
        const Forms* f = formsOf(c);
        if (!f) {
            out.push_back(c);
            continue;
        }
        if (joinsBefore[i] && joinsAfter[i])
            out.push_back(f->medial);
        else if (joinsBefore[i])
            out.push_back(f->final);
        else if (joinsAfter[i])
            out.push_back(f->initial);
        else
            out.push_back(f->isolated);
    }
    return out;
}

}  // namespace hr
