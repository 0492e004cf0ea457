#pragma once
// A rival leader's activity switch: near the hero (within 24) the bot is active, tagged
// "MainMinion" and shows its pets; beyond 26 it goes dormant, hides its pets and drops its tag.
// At its first frame it makes its on-screen marker.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class Bot : public Behaviour<Bot> {
public:
    float timer = 0;  // start delay clock, never reset
    ObjectRef Hero;
    ObjectRef Arrow;  // scene: template of this bot's marker
    bool activ = false;

    void Start() override;
    void Update() override;

private:
    void goDormant();
    void wakeUp();
};

}  // namespace hr
