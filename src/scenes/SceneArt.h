#pragma once
// The few flat images the match scene draws itself: white shapes on a clear background with soft
// edges, so a tint colours them. Each is drawn once per run and kept in the SpriteLibrary.
#include "platform/render/Sprite.h"

namespace hr::art {

SpriteId discSprite();       // filled disc: the joystick's stick
SpriteId ringSprite();       // ring with a faint fill: the joystick's base
SpriteId badgeSprite();      // rounded box behind a crowd's count
SpriteId stripeSprite();     // thin rounded bar under the count, in the crowd's colour
SpriteId speedIconSprite();  // lightning bolt: the speed boost
// An arrowhead at the top edge of a clear square. Turned about its centre, the head circles the
// middle of the screen, where the hero is, and points outward toward a rival.
SpriteId markerArrowSprite();

}  // namespace hr::art
