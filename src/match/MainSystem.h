#pragma once
// The match controller on "_MainSystem". For now it holds the lists that leaders and pets read:
// the boost icons and the pet effects. The match flow joins it later.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"

namespace hr {

class MainSystem : public Behaviour<MainSystem> {
public:
    std::vector<SpriteId> Boots;     // boost icons; 0 is the speed boost
    std::vector<ObjectRef> Effects;  // 0: pet death effect, 1: pet return effect
};

}  // namespace hr
