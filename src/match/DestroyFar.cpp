#include "match/DestroyFar.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr {

void DestroyFar::Awake() {
    hero = world().find(names::kHero);
    Random& rnd = world().random();
    GameObject& o = gameObject();
    // Pieces come from a few templates; a quarter-turn pick on top of 45 degrees hides the repetition.
    o.rotateLocal({0, 45, 0});
    o.rotateLocal({0, 90.0f * static_cast<float>(rnd.range(0, 3)), 0});
    timer = rnd.range(0.0f, kMaxStartTimer);
}

void DestroyFar::Update() {
    timer += world().deltaTime();
    if (timer <= kCheckPeriod) return;
    timer = 0;
    GameObject* h = hero.get();
    if (!h) return;
    if (distance(gameObject().position(), h->position()) > kMaxDistance) gameObject().destroy();
}

}  // namespace hr
