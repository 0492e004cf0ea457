/*
 * Closes part of the remaining gap each frame, so the bar slows down near its target.
 */
#include "match/Shkala.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

void Shkala::Update() {
    if (timer >= kEaseSeconds) return;
    const float dt = world().deltaTime();
    timer += dt;
    const float t = clamp01(dt * kEaseRate);
    gameObject().setLocalScale(lerp(gameObject().localScale(), {fixS, 1, 1}, t));
}

void Shkala::SetScore(int32_t s) {
    // A score of 50 gives a length of 0.5.
    fixS = static_cast<float>(s) / 100.0f;
    timer = 0;
}

}  // namespace hr
