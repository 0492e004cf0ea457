/*
 * Start saves the scale and shrinks the object, then Update moves the x scale up to a peak and
 * back down to its starting value. The `go` flag is true from Start until the bounce ends, and
 * both Update and StartPos rely on it to know that a saved scale exists.
 */
#include "presentation/ButtonClickEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

constexpr float kPressedFactor = 0.8f;
constexpr float kOvershootFactor = 1.1f;
constexpr float kBounceSpeed = 1.5f;  // scale units per second

}  // namespace

void ButtonClickEffect::Start() {
    go = true;
    startedPos = gameObject().localScale();
    start_x = startedPos.x;
    gameObject().setLocalScale(startedPos * kPressedFactor);
    speed = kBounceSpeed;
}

void ButtonClickEffect::Update() {
    if (!go) return;
    const float x = gameObject().localScale().x;
    const float dt = world().deltaTime();
    if (step == 0) {
        float next = x + dt * speed;
        // Clamping keeps a long frame from passing the peak. With start_x 1 the growth from 0.8 to
        // 1.1 takes 0.2 s and the way back to 1 about 0.07 s.
        if (next > start_x * kOvershootFactor) {
            next = start_x * kOvershootFactor;
            step = 1;
        }
        setUniformScale(next);
        return;
    }
    float next = x - dt * speed;
    if (next < start_x) {
        next = start_x;
        go = false;
        destroySelf();
    }
    setUniformScale(next);
}

void ButtonClickEffect::StartPos() {
    // An effect that has not started yet has not touched the scale, and has nothing saved.
    if (go) gameObject().setLocalScale(startedPos);
    go = false;
    destroySelf();
}

void ButtonClickEffect::setUniformScale(float s) { gameObject().setLocalScale({s, s, s}); }

}  // namespace hr
