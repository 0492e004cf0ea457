#pragma once
// Removes its object a fixed time after the object is created: spawned effect copies (pet death
// and return bursts, the spawner's effects) clear themselves once their particles are done.
#include "platform/core/Component.h"

namespace hr {

class DestroyAfterTime : public Behaviour<DestroyAfterTime> {
public:
    float seconds = 1.0f;  // scene: lifetime of each copy, in seconds of game time

    void Awake() override;
};

}  // namespace hr
