/*
 * A line goes through four steps: FriBidi gives each character a level, neighbours of equal level
 * and face are joined into runs, the runs are put in display order, and HarfBuzz shapes them one
 * by one while a pen moves right. Character indices stay logical throughout; only the list of runs
 * is reordered. The HarfBuzz objects are built from the atlas when first needed and kept between
 * calls.
 */
#include "backends/sdl/TextShaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"

namespace hr {
namespace {

bool isArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Spaces, digits and punctuation: they go with the face of the letters around them.
bool isNeutral(char32_t c) { return c < 0x80 && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')); }

// start and length count characters in the logical line, so they stay right after the runs are
// reordered.
struct Run {
    size_t start, length;
    int level, face;
};

}  // namespace

// The three lists run in parallel, indexed by the atlas's face number. Each entry holds a
// reference from its create call, which the destructor gives back.
struct TextShaper::Faces {
    std::vector<hb_blob_t*> blobs;
    std::vector<hb_face_t*> faces;
    std::vector<hb_font_t*> fonts;
    ~Faces() {
        for (hb_font_t* f : fonts) hb_font_destroy(f);
        for (hb_face_t* f : faces) hb_face_destroy(f);
        for (hb_blob_t* b : blobs) hb_blob_destroy(b);
    }
};

std::vector<std::string> TextShaper::arabicFonts() {
    return {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
            "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
            "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"};
}

TextShaper::TextShaper(FontAtlas& atlas) : atlas_(atlas) {}
TextShaper::~TextShaper() = default;

void TextShaper::ensureFaces() {
    // The atlas's faces change only when it loads a font; build HarfBuzz's view of them once.
    if (faces_ && int(faces_->fonts.size()) == atlas_.faceCount()) return;
    faces_ = std::make_unique<Faces>();
    for (int i = 0; i < atlas_.faceCount(); ++i) {
        const std::vector<unsigned char>& data = atlas_.faceData(i);
        // HarfBuzz keeps a pointer to the atlas's bytes, not a copy, so they must stay in place as
        // long as these faces are used.
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.data()), unsigned(data.size()),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, 0);
        hb_font_t* font = hb_font_create(face);
        const int upem = int(hb_face_get_upem(face));
        hb_font_set_scale(font, upem, upem);  // positions come back in font units
        faces_->blobs.push_back(blob);
        faces_->faces.push_back(face);
        faces_->fonts.push_back(font);
    }
}

// Picks the face for one character; previous is the face of the character before, or -1 at the
// line's start. A space after an Arabic letter stays in that letter's face if it has one, which
// avoids a needless split. Arabic tries the faces from 1 up before face 0. When no face has the
// character, face 0 is returned and shows its missing-glyph box.
int TextShaper::faceFor(char32_t cp, int previous) const {
    if (isNeutral(cp) && previous >= 0 && atlas_.faceHasCharacter(previous, cp)) return previous;
    // Arabic letters keep to one face, so that a word joins across all its letters.
    if (isArabic(cp))
        for (int f = 1; f < atlas_.faceCount(); ++f)
            if (atlas_.faceHasCharacter(f, cp)) return f;
    for (int f = 0; f < atlas_.faceCount(); ++f)
        if (atlas_.faceHasCharacter(f, cp)) return f;
    return 0;
}

ShapedLine TextShaper::shapeLine(const std::u32string& line) {
    ShapedLine out;
    // Without faces there would be no font to index below, as faceFor() falls back to 0.
    if (line.empty() || atlas_.faceCount() == 0) return out;
    ensureFaces();

    // Embedding levels of the paragraph, its direction taken from its first strong letter.
    const auto n = FriBidiStrIndex(line.size());
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // ON leaves the direction to FriBidi; a line with no strong letter comes out left to right.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Zero means failure, and the line is then treated as left to right throughout.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()))
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));

    // Runs of one level and one face, in logical order.
    std::vector<Run> runs;
    int previousFace = -1;
    for (size_t i = 0; i < line.size(); ++i) {
        const int face = faceFor(line[i], previousFace);
        previousFace = face;
        // Either difference starts a new run: digits after Arabic letters get level 2 against the
        // letters' 1, so they are split off even in the same face.
        if (!runs.empty() && runs.back().level == levels[i] && runs.back().face == face) {
            ++runs.back().length;
        } else {
            runs.push_back({i, 1, int(levels[i]), face});
        }
    }
    // Display order (rule L2): from the highest level down to the lowest odd one, reverse every
    // stretch of runs at that level or above.
    int highest = 0, lowestOdd = 255;
    // With no odd level lowestOdd stays at 255, above any real level, and the loop below does not
    // run.
    for (const Run& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    // For example, runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 reverses
    // B C D, and the result is A D C B E.
    for (int level = highest; level >= lowestOdd; --level)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            i = j;
        }

    hb_buffer_t* buffer = hb_buffer_create();
    float pen = 0;
    for (const Run& r : runs) {
        // This also drops the last run's direction and script, which are set anew for each run.
        hb_buffer_clear_contents(buffer);
        // The whole line is passed with the run as a range in it, so HarfBuzz sees the letters on
        // either side and can choose joining forms at the run's edges.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(line.data()), int(line.size()),
                            unsigned(r.start), int(r.length));
        hb_buffer_set_direction(buffer, r.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        // Fills in only what is unset, such as the script, and keeps the direction given above.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(faces_->fonts[size_t(r.face)], buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        // Faces can differ in units per em, so each run is scaled by its own factor before it
        // moves the shared pen: 500 units at 0.001 move it by 0.5.
        const float toLines = atlas_.unitsToLines(r.face);
        // HarfBuzz gives a right-to-left run's glyphs already in display order.
        for (unsigned g = 0; g < count; ++g) {
            ShapedGlyph sg;
            sg.face = r.face;
            // After shaping, codepoint holds a glyph index, no longer a character.
            sg.index = info[g].codepoint;
            sg.x = pen + float(pos[g].x_offset) * toLines;
            sg.y = float(pos[g].y_offset) * toLines;
            out.glyphs.push_back(sg);
            // Only the advance moves the pen; the offsets shift this glyph alone, as for a mark
            // over its letter.
            pen += float(pos[g].x_advance) * toLines;
        }
    }
    hb_buffer_destroy(buffer);
    out.width = pen;
    return out;
}

std::vector<ShapedLine> TextShaper::shape(const std::string& utf8) {
    std::vector<ShapedLine> lines;
    const std::u32string text = utf8::decode(utf8);
    for (std::u32string_view line : splitLines(text)) lines.push_back(shapeLine(std::u32string(line)));
    return lines;
}

}  // namespace hr
