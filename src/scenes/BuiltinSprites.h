#pragma once
// The images the game uses, drawn in code at start-up into the SpriteLibrary: white shapes on a
// transparent background with anti-aliased edges, so any tint colours them. Some carry darker
// greys inside (a coin's rim, a shield's border) that keep their shape readable once tinted.
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace hr {

// "circle", "ring", "rounded", "arrow", "joystick_base", "joystick_stick", "icon_speed",
// "icon_shield", "icon_crowd", "crown", "star", "coin".
const std::vector<std::string_view>& builtinSpriteNames();
// Draws and adds every built-in sprite that the library does not hold yet. Safe to call again.
void registerBuiltinSprites();
// Draws one built-in sprite; an empty image for an unknown name.
ImageData drawBuiltinSprite(std::string_view name);

}  // namespace hr
