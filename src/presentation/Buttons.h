#pragma once
// Buttons of the screens: the one under the pointer and its press animation.
#include "platform/core/ObjectRef.h"

namespace hr {

class World;
class GameObject;

namespace presentation {

inline constexpr float kPickDistance = 1000.0f;  // world units

// The object tagged "Button" that a ray from the main camera through the pointer hits first,
// among the colliders of the UI layer; none when the ray hits nothing or no button.
ObjectRef buttonUnderPointer(World& world);

// Cuts short a running press animation on the button and starts a new one.
void restartClickEffect(GameObject& button);

}  // namespace presentation
}  // namespace hr
