/*
 * Scales objects up and down at a constant rate. Start captures the base and fills in defaults,
 * then each Update hands its clock's frame time to PulseSwing::advance, which moves the factor and
 * changes phase at the limits. Start has to run first, because the base is 0 until then.
 */
#include "presentation/Pulses.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

constexpr float kDefaultPeak = 1.2f;
constexpr float kDefaultSpeed = 0.3f;  // scale units per second
constexpr float kAppearFrom = 0.01f;   // below any ordinary base, so the first shrink ends at once

float orDefault(float value, float fallback) { return value == 0 ? fallback : value; }

PulseSwing swingFrom(const GameObject& object) {
    const float base = object.localScale().x;
    return PulseSwing{base, base, 1};
}

}  // namespace

bool PulseSwing::advance(GameObject& object, float dt, float speed, float peak) {
    bool shrinkEnded = false;
    if (step == 1) {
        sc -= dt * speed;
        // The factor is not clamped, so it passes a limit by up to one frame's step: 0.006 at
        // speed 0.3 and dt 0.02.
        if (sc < startSc) {
            step = 0;
            shrinkEnded = true;
        }
    } else {
        sc += dt * speed;
        if (sc > startSc * peak) step = 1;
    }
    object.setLocalScale({sc, sc, 1});
    return shrinkEnded;
}

void SteadyPulse::Start() {
    swing_ = swingFrom(gameObject());
    speed = orDefault(speed, kDefaultSpeed);
    scale = orDefault(scale, kDefaultPeak);
}

void SteadyPulse::advance(float dt) { swing_.advance(gameObject(), dt, speed, scale); }

void ButtonZ::Update() { advance(world().time().unscaledDeltaTime); }

void ButtonZfix::Update() { advance(world().deltaTime()); }

void ScaleZfromZero::Start() {
    // The base must be read before the scale is set to zero below.
    swing_ = swingFrom(gameObject());
    swing_.sc = kAppearFrom;
    gameObject().setLocalScale(Vec3::zero());
    speed_ = orDefault(startSpeed, kDefaultSpeed);
    scale = orDefault(scale, kDefaultPeak);
    trig_ = 0;
}

void ScaleZfromZero::Update() {
    if (swing_.advance(gameObject(), world().time().unscaledDeltaTime, speed_, scale)) {
        ++trig_;
        // The first ended shrink is the immediate one from 0.01; the second completes the
        // appearance.
        if (trig_ >= 2) speed_ = zoomSpeed;
    }
}

}  // namespace hr
