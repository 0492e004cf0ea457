#pragma once
// The flat images of the menu and the first scene, drawn once per run into the SpriteLibrary:
// rounded panels drawn for their exact size (white, or in a colour of their own so that a white
// tint shows them as drawn and a faint one fades them), and a few white icons that a tint colours.
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace hr::menuart {

// A rounded rectangle `size` world units large at `pixelsPerUnit`, filled with `fill`.
SpriteId panel(Vec2 size, float cornerRadius, Color fill = Color::white());
// A disc with a soft rim.
SpriteId disc();
SpriteId giftIcon();     // a wrapped box with a bow
SpriteId speakerIcon();  // a loudspeaker with two sound waves
SpriteId lockIcon();     // a padlock
SpriteId playIcon();     // a triangle pointing right
SpriteId trophyIcon();   // a cup on a foot
SpriteId chevronIcon();  // a chevron pointing right: skin paging
SpriteId cartIcon();     // a shopping cart
SpriteId arrowUpIcon();  // a thick arrow pointing up: upgrades
SpriteId pawIcon();      // a paw print: skins
SpriteId heartIcon();
SpriteId checkIcon();  // a tick

}  // namespace hr::menuart
