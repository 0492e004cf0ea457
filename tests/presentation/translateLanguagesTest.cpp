// Language selection: the device's language picks a translation when the object is created, in
// the shipped match screens as in a single text.
#include <gtest/gtest.h>

#include <string>

#include "match/MatchNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Text.h"
#include "presentation/translateLanguages.h"
#include "scenes/Translations.h"
#include "services/ServiceTestSupport.h"
#include "support/ShippedWorld.h"

namespace hr::test {
namespace {

// Only the language can be changed; the other answers are fixed so that nothing depends on the
// machine running the tests.
class LanguageDevice final : public Device {
public:
    std::string language = "en";
    std::string packageIdentifier() const override { return "p"; }
    std::string storeHost() const override { return "h"; }
    std::string deviceUniqueIdentifier() const override { return "id"; }
    std::string systemLanguage() const override { return language; }
    int localDayOfMonth() const override { return 1; }
    int64_t utcNowTicks() const override { return 0; }
};

// One world reused for many texts. The world's services point at the device member, so a change to
// its language counts for the next object created.
struct Texts {
    World world;
    LanguageDevice device;
    Texts() { world.services().device = &device; }
    // A text object made with its translations, as a scene builds it; returns the text shown.
    std::string shown(const std::string& language, const std::string& defaultText, translateLanguages fields,
                      bool canvas = false) {
        // Must come before the object is built, because the translation is picked at creation and
        // a later change would not reach it.
        device.language = language;
        std::string out;
        world.buildBatch([&] {
            GameObject& o = world.create("label");
            // The casts give both branches one type, so the default text can be set in the same
            // way for either kind.
            TextRenderer* t = canvas ? static_cast<TextRenderer*>(&o.add<CanvasText>())
                                     : static_cast<TextRenderer*>(&o.add<TextMesh>());
            t->text = defaultText;
            o.add<translateLanguages>(fields);
        });
        GameObject* o = world.find("label").get();
        out = canvas ? o->get<CanvasText>()->text : o->get<TextMesh>()->text;
        // The object stays in the world, so it gives up its name; otherwise the next find("label")
        // could return this one with its old text.
        o->setName("done");
        return out;
    }
};

// The canvas flag tells the component which kind of text to change, and has to match the kind that
// shown() adds.
translateLanguages allFive(bool canvas = false) {
    translateLanguages t;
    t.rus = "Привет";
    t.Oman = "مرحبا";
    t.France = "Bonjour";
    t.Vietnam = "Xin chào";
    t.Brazil = "Olá";
    t.canvass = canvas;
    return t;
}

TEST(translateLanguagesTest, TheDeviceLanguagePicksItsTranslation) {
    Texts texts;
    struct Case {
        const char* language;
        const char* shown;
    } cases[] = {{"ru", "Привет"}, {"ar", "مرحبا"}, {"fr", "Bonjour"}, {"vi", "Xin chào"}, {"pt", "Olá"},
                 {"en", "Hello"},  {"de", "Hello"}, {"", "Hello"},     {"xx!!", "Hello"},  {"RU", "Hello"}};
    // The five known codes pick a translation. Other codes, an empty one and the upper-case "RU"
    // keep the default, so codes are compared with their case.
    for (const Case& c : cases) {
        EXPECT_EQ(texts.shown(c.language, "Hello", allFive()), c.shown) << c.language;
        EXPECT_EQ(texts.shown(c.language, "Hello", allFive(true), true), c.shown) << c.language << " canvas";
    }
    translateLanguages noRussian = allFive();
    noRussian.rus.clear();
    EXPECT_EQ(texts.shown("ru", "Hello", noRussian), "Hello") << "an empty translation keeps the default";
    // The component names a kind of text the object lacks: nothing changes.
    EXPECT_EQ(texts.shown("fr", "Hello", allFive(true)), "Hello");
}

TEST(translateLanguagesTest, StarsAndBackslashNBreakLines) {
    Texts texts;
    translateLanguages t;
    t.France = "Deux*lignes";
    EXPECT_EQ(texts.shown("fr", "x", t), "Deux\nlignes");
    // In the source this is a backslash followed by the letter n, two characters in the field, not
    // a line break yet.
    t.France = "Deux\\nlignes";
    EXPECT_EQ(texts.shown("fr", "x", t), "Deux\nlignes");
    t.France = "Sans rupture";
    EXPECT_EQ(texts.shown("fr", "x", t), "Sans rupture");
    // A backslash counts only before an n: the one before the star stays and the star still breaks
    // the line, and the one at the end stays too.
    EXPECT_EQ(translateLanguages::withLineBreaks("a\\*b\\"), "a\\\nb\\");
}

TEST(translateLanguagesTest, TheShippedMatchScreensSpeakTheDeviceLanguage) {
    for (const char* language : {"ru", "ar", "fr", "vi", "pt", "en"}) {
        SCOPED_TRACE(language);
        ShippedWorld game;
        LanguageDevice device;
        // Set before load(), since the texts of the scene pick their translation as they are
        // created.
        device.language = language;
        game.world.services().device = &device;
        game.load();
        const std::string title = game.named("tutorialTitle").get<TextMesh>()->text;
        const Translation* t = findTranslation("TAP TO START");
        ASSERT_NE(t, nullptr);
        // English takes the last branch and is compared with the table's own english text.
        // Comparing through string_view compares characters, not pointers.
        const std::string_view expected = std::string_view(language) == "ru"   ? t->rus
                                          : std::string_view(language) == "ar" ? t->Oman
                                          : std::string_view(language) == "fr" ? t->France
                                          : std::string_view(language) == "vi" ? t->Vietnam
                                          : std::string_view(language) == "pt" ? t->Brazil
                                                                               : t->english;
        EXPECT_EQ(title, expected);
        // Screens spawned later translate as they are copied.
        game.named(names::kMainSystem);
        // Ending the game brings up the screen with the menu button, which is looked up two frames
        // later.
        game.world.find(names::kMainSystem)->sendMessage("GameFinished");
        game.driver.runFrames(2);
        const std::string menu = game.named(match::kMenuButton).findChild("caption")->get<TextMesh>()->text;
        // Only Russian and Arabic have a caption of their own here; French, Vietnamese and
        // Portuguese show "MENU" as English does.
        EXPECT_EQ(menu, std::string_view(language) == "ru"   ? "МЕНЮ"
                        : std::string_view(language) == "ar" ? "القائمة"
                                                             : "MENU");
    }
}

}  // namespace
}  // namespace hr::test
