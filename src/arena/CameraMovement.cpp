/*
 * Eases this object toward the hero's position plus kOffset, and leaves it in place once the hero
 * is gone.
 */
#include "arena/CameraMovement.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr {

void CameraMovement::Start() { hero = world().find(names::kHero); }

void CameraMovement::LateUpdate() {
    GameObject* h = hero.get();
    if (!h) return;
    GameObject& self = gameObject();
    const Vec3 goal = h->position() + kOffset;
    // At speed 3, a 0.02 s frame covers 6% of the gap; the clamp prevents overshoot.
    const float fraction = clamp01(world().deltaTime() * speed);
    self.setPosition(self.position() + (goal - self.position()) * fraction);
}

}  // namespace hr
