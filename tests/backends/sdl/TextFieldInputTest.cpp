/*
 * Exercises on-screen text entry without a window: a tap picks the field that receives typing, and
 * typed UTF-8 then goes to that field. Focus lives in the fields of the world, so each call takes
 * the world and needs an earlier tap to have chosen a target.
 */
#include <gtest/gtest.h>

#include "backends/sdl/TextFieldInput.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Text.h"

namespace hr::test {
namespace {

// Two fields on a pixel-sized UI camera: screen point (x, y) is world point (x, y).
class TextFieldInputTest : public ::testing::Test {
protected:
    TextFieldInputTest() {
        world.input().setScreenSize({540, 960});
        GameObject& cam = world.create("UI Camera");
        cam.setPosition({270, 480, -10});
        Camera& c = cam.add<Camera>();
        c.orthographic = true;
        // Half the 960 pixel height; with the camera centred on (270, 480) the view spans y 0 to
        // 960.
        c.orthographicSize = 480;
        name = &addField("name", {270, 600});
        code = &addField("code", {270, 300});
        name->maxLength = 5;
    }
    TextInputField& addField(const char* n, Vec2 at) {
        GameObject& o = world.create(n);
        o.setPosition({at.x, at.y, 0});
        TextInputField& f = o.add<TextInputField>();
        // Centred on the position: the name field at (270, 600) covers x 120 to 420, so a tap at x
        // 150 hits and x 110 misses.
        f.size = {300, 60};
        return f;
    }
    World world;
    TextInputField* name = nullptr;
    TextInputField* code = nullptr;
};

TEST_F(TextFieldInputTest, ATapFocusesTheFieldUnderItAndElsewhereUnfocuses) {
    EXPECT_EQ(textinput::focusAt(world, {150, 620}), name);
    EXPECT_TRUE(name->focused);
    EXPECT_EQ(textinput::focusAt(world, {400, 290}), code);
    EXPECT_FALSE(name->focused);
    EXPECT_TRUE(code->focused);
    EXPECT_EQ(textinput::focusAt(world, {450, 450}), nullptr);
    EXPECT_EQ(textinput::focused(world), nullptr);
    EXPECT_EQ(textinput::focusAt(world, {110, 600}), nullptr);  // just left of the field
}

TEST_F(TextFieldInputTest, TypingFillsTheFocusedFieldUpToItsLengthInCharacters) {
    textinput::type(world, "lost");  // nothing focused: nowhere to go
    EXPECT_EQ(name->text, "");
    textinput::focusAt(world, {270, 600});
    textinput::type(world, "J\xC3\xB6rg\x01");
    EXPECT_EQ(name->text, "J\xC3\xB6rg");  // control characters are dropped
    // Four characters are in already and the limit is five, so the emoji fits and xyz is dropped.
    textinput::type(world, "\xF0\x9F\x98\x80xyz");
    EXPECT_EQ(name->text, "J\xC3\xB6rg\xF0\x9F\x98\x80");  // five characters, nine bytes
    // Each call removes a whole character: first the four-byte emoji, then the g.
    textinput::backspace(world);
    textinput::backspace(world);
    EXPECT_EQ(name->text, "J\xC3\xB6r");
    EXPECT_EQ(code->text, "");
}

}  // namespace
}  // namespace hr::test
