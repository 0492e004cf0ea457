#pragma once
// The match's effect spawner on "_MainSystem". Callers send "SetPos" with a world position, then
// "ClonePart" with an effect index; the effect appears there. The position is kept between
// messages, so a "ClonePart" without a fresh "SetPos" reuses the last one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class ParticlesBase : public Behaviour<ParticlesBase> {
public:
    std::vector<ObjectRef> particles;  // scene: effect templates by index; 1 is the one callers ask for
    ObjectRef paren;                   // scene: parent of the next spawned effect; cleared after each spawn
    Vec3 pos;                          // where the next effect appears

    static void messages(MessageTable<ParticlesBase>& t) {
        t.on("SetPos", &ParticlesBase::SetPos);
        t.on("ClonePart", &ParticlesBase::ClonePart);
    }

    void SetPos(Vec3 p);
    void ClonePart(int index);
    void SetParent(ObjectRef p);
};

}  // namespace hr
