/*
 * Keeps a position and an optional parent between calls, and ClonePart uses both to copy one
 * effect template.
 */
#include "match/ParticlesBase.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hr {

void ParticlesBase::SetPos(Vec3 p) { pos = p; }

void ParticlesBase::SetParent(ObjectRef p) { paren = p; }

void ParticlesBase::ClonePart(int index) {
    if (index < 0 || static_cast<size_t>(index) >= particles.size() ||
        !particles[static_cast<size_t>(index)]) {
        // Returning here leaves paren set, so the parent still applies to the next effect that
        // does spawn.
        log::error("EFFECTS: no particle effect " + std::to_string(index));
        return;
    }
    ObjectRef effect = particles[static_cast<size_t>(index)];
    ObjectRef copy = world().instantiate(effect, pos, effect->rotation());
    if (paren) copy->setParent(paren, true);
    paren = {};
}

}  // namespace hr
