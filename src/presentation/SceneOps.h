#pragma once
// Small by-name operations on scene objects that screens of every scene share.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class World;

namespace presentation {

// A copy of a screen template placed under `parent` at zero local position and rotation and
// renamed, so look-ups by `name` find it.
ObjectRef spawnScreen(World& world, ObjectRef screenTemplate, ObjectRef parent, std::string_view name);

// Finds the object by name and removes it at the end of the frame; nothing when it is missing.
void removeByName(World& world, std::string_view name, float delay = 0.0f);
// Moves the named object by `delta` in world space; nothing when it is missing.
void moveByName(World& world, std::string_view name, const Vec3& delta);

}  // namespace presentation
}  // namespace hr
