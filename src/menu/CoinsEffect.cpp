/*
 * Scatters a coin around its starting point, then moves it by one timer that runs from the wait
 * into the flight.
 */
#include "menu/CoinsEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

void CoinsEffect::Start() {
    World& w = world();
    mainGoldIco = w.find(targetName);
    Random& random = w.random();
    const float dx = random.range(-kScatter, kScatter);
    const float dy = random.range(-kScatter, kScatter);
    gameObject().translateLocal({dx, dy, 0});
    timer = random.range(0.0f, kLongestWait);
}

void CoinsEffect::Update() {
    const float dt = world().deltaTime();
    timer -= dt;
    if (timer >= 0) return;
    if (GameObject* target = mainGoldIco.get()) {
        GameObject& coin = gameObject();
        // A 0.1 s frame covers 40 % of the way; the limit of 1 stops frames over 0.25 s from
        // overshooting.
        coin.setPosition(lerp(coin.position(), target->position(), std::min(1.0f, kApproachRate * dt)));
    }
    if (timer < -kFlight) world().destroy(gameObject().ref());
}

}  // namespace hr
