#pragma once
// What leaders and pets read from the match controller on "_MainSystem": the boost icons and the
// pet effects. The match controller implements it; leaders and pets find it by this type, so the
// crowd does not depend on the match that hosts it.
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"

namespace hr {

class MatchLists {
public:
    virtual ~MatchLists() = default;
    // Boost icons; 0 is the speed boost.
    virtual const std::vector<SpriteId>& boostIcons() const = 0;
    // Pet effect templates: 0 the pet's death effect, 1 its return effect.
    virtual const std::vector<ObjectRef>& petEffects() const = 0;
};

}  // namespace hr
