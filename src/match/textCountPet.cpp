/*
 * Runs a popup from startText to its removal; until that message arrives Update does nothing, so
 * an unstarted original stays put.
 */
#include "match/textCountPet.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Text.h"

namespace hr {

void textCountPet::startText(const std::string& t) {
    if (auto* label = gameObject().getInChildren<TextMesh>()) label->text = t;
    textGo = true;
    timer = kLifetime;
}

void textCountPet::Update() {
    if (!textGo) return;
    float dt = world().deltaTime();
    timer -= dt;
    if (timer < 0) {
        gameObject().destroy();
        return;
    }
    gameObject().translateWorld({0, riseSpeed * dt, 0});
    // The seconds left serve as alpha: with 0.4 s to go the text is 40 % opaque.
    if (timer < kFadeStart)
        if (auto* label = gameObject().getInChildren<TextMesh>()) label->color = Color{1, 0.7f, 0, timer};
}

}  // namespace hr
