#pragma once
// Sends a one-shot effect out of the way once its time is up: after `t` seconds the object is
// placed at (999, 999, 999), detached and this component switches itself off. GoActive re-arms it
// and replays the effect's particle bursts where the object now stands.
#include "platform/core/Component.h"

namespace hr {

class GoAwayCoordinate999 final : public Behaviour<GoAwayCoordinate999> {
public:
    float t = 0.5f;

    void Update() override;
    void GoActive(float ti);

private:
    void replayParticles();
};

}  // namespace hr
