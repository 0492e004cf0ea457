/*
 * buttonUnderPointer accepts only objects with the button tag, so taking it off in Awake and
 * setting it in Update blocks clicks in between, whatever tag the scene gave the object.
 */
#include "presentation/ButtonActiveTimer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr float kClickDelay = 0.6f;  // seconds of game time

}  // namespace

void ButtonActiveTimer::Awake() { gameObject().setTag(std::string(tags::kUntagged)); }

void ButtonActiveTimer::Update() {
    timer += world().deltaTime();
    if (timer > kClickDelay) {
        gameObject().setTag(std::string(tags::kButton));
        destroySelf();
    }
}

}  // namespace hr
