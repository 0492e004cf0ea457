#pragma once
// Typing into text-input fields: a tap on a field (by its rectangle on screen, through the camera
// that draws it) focuses it and unfocuses the others; typed text goes to the focused field up to
// its maximum length in characters; backspace removes one whole character.
#include <string_view>

#include "platform/core/Math.h"

namespace hr {

class World;
class TextInputField;

namespace textinput {
// Returns the field now focused, or null when the tap hit none (every field is unfocused then).
TextInputField* focusAt(World& world, Vec2 screenPoint);
TextInputField* focused(World& world);
void unfocusAll(World& world);
void type(World& world, std::string_view utf8Text);
void backspace(World& world);
}  // namespace textinput

}  // namespace hr
