#include "presentation/GoAwayCoordinate999.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"

namespace hr {

void GoAwayCoordinate999::Update() {
    t -= world().deltaTime();
    if (t >= 0) return;
    GameObject& o = gameObject();
    o.setParent({}, true);
    o.setPosition({999, 999, 999});
    setEnabled(false);
}

void GoAwayCoordinate999::GoActive(float ti) {
    t = ti;
    setEnabled(true);
    replayParticles();
}

void GoAwayCoordinate999::replayParticles() {
    // One shared effect object serves every use, so each re-arm has to start its bursts again.
    std::vector<ObjectRef> pending{gameObject().ref()};
    while (!pending.empty()) {
        GameObject* o = pending.back().get();
        pending.pop_back();
        if (!o) continue;
        for (ParticleEmitter* e : o->getAll<ParticleEmitter>()) e->play();
        for (const ObjectRef& c : o->children()) pending.push_back(c);
    }
}

}  // namespace hr
