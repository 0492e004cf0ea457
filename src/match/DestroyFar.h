#pragma once
// Culling for scenery: every 5 s the object checks its distance to the hero and removes itself when
// it is more than 40 units away. A random start value spreads the checks of pieces made together.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class DestroyFar final : public Behaviour<DestroyFar> {
public:
    float timer = 0;  // seconds since the last distance check
    ObjectRef hero;   // the player's leader, found at creation

    static constexpr float kCheckPeriod = 5.0f;     // seconds
    static constexpr float kMaxDistance = 40.0f;    // world units
    static constexpr float kMaxStartTimer = 3.17f;  // seconds

    void Awake() override;
    void Update() override;
};

}  // namespace hr
