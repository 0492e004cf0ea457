/*
 * Captures the object's local pose once in Start, then writes that base plus an offset taken from
 * a looping clock on each Update, so rounding errors never build up in the pose.
 */
#include "platform/render/Animation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

void Animation::Start() {
    GameObject& o = gameObject();
    basePosition_ = o.localPosition();
    baseRotation_ = o.localRotation();
    baseScale_ = o.localScale();
    hasBase_ = true;
    clock_ = phase;
}

void Animation::Update() {
    if (!hasBase_) return;
    clock_ += world().deltaTime() * speed;
    // Wraps the clock into one cycle, for a negative speed too: -0.25 minus its floor of -1 gives
    // 0.75.
    clock_ -= std::floor(clock_);
    GameObject& o = gameObject();
    if (kind == AnimationKind::Spin) {
        // A turn by the clock alone: no wave to compute.
        o.setLocalRotation(baseRotation_ * Quat::euler(0, clock_ * 360, 0));
        return;
    }
    float s = std::sin(clock_ * 2 * kPi);
    switch (kind) {
        case AnimationKind::Hop:
            o.setLocalPosition(basePosition_ + Vec3{0, std::fabs(s) * amplitude, 0});
            break;
        case AnimationKind::Waddle:
            // The default amplitude of 0.2 swings 20 degrees to each side.
            o.setLocalRotation(baseRotation_ * Quat::euler(0, 0, s * amplitude * 100));
            break;
        case AnimationKind::Spin:
            break;
        case AnimationKind::Pulse:
            o.setLocalScale(baseScale_ * (1 + s * amplitude));
            break;
    }
}

}  // namespace hr
