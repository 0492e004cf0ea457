/*
 * Looks the hero up by name on each call and counts one already marked for removal as gone.
 */
#include "match/MatchNames.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr::match {

bool heroInPlay(World& world) {
    GameObject* hero = world.find(names::kHero).get();
    return hero && !hero->isBeingRemoved();
}

}  // namespace hr::match
