/*
 * Copies, removes and moves scene objects for screens; the by-name functions act on the object
 * that world.find returns.
 */
#include "presentation/SceneOps.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr::presentation {

ObjectRef spawnScreen(World& world, ObjectRef screenTemplate, ObjectRef parent, std::string_view name) {
    // The parent must be a live object, since its pose is read before there is a copy.
    ObjectRef copy = world.instantiate(screenTemplate, parent->position(), parent->rotation());
    if (!copy) return {};
    copy->setParent(parent, false);
    // Clearing the local pose after attaching puts the copy exactly on its parent; the scale is
    // not reset here.
    copy->setLocalPosition(Vec3::zero());
    copy->setLocalRotation(Quat::identity());
    copy->setName(std::string(name));
    return copy;
}

void removeByName(World& world, std::string_view name, float delay) {
    if (ObjectRef o = world.find(name)) world.destroy(o, delay);
}

void moveByName(World& world, std::string_view name, const Vec3& delta) {
    if (ObjectRef o = world.find(name)) o->translateWorld(delta);
}

}  // namespace hr::presentation
