#pragma once
// One arrow of a bot's on-screen marker: rides with the camera, points from the hero toward the
// bot and hides while the bot is close. At its first frame it picks the bot crowd's colour.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class ArrowGUI : public Behaviour<ArrowGUI> {
public:
    ObjectRef Hero;
    ObjectRef Bot;     // the bot leader this marker points at; set by the bot
    ObjectRef metka;   // scene: pointer that sits on the hero and faces the bot
    ObjectRef sprite;  // scene: the arrow image
    float timer = 0;   // start delay clock, never reset

    void Start() override;
    void Update() override;
};

}  // namespace hr
