#pragma once
// A procedural looping animation of an object's local pose around the pose it had when the
// animation started: a hop, a waddle or a spin. Enabling and disabling the component starts and
// stops it; a stopped animation puts the object back in its base pose.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

enum class AnimationKind { Hop, Waddle, Spin, Pulse };

class Animation final : public Behaviour<Animation> {
public:
    AnimationKind kind = AnimationKind::Hop;
    float speed = 1.0f;      // cycles per second (spin: turns per second)
    float amplitude = 0.2f;  // units (hop), degrees / 100 (waddle), scale fraction (pulse)
    float phase = 0;         // 0..1, so copies can be out of step

    void Start() override;
    void Update() override;

private:
    bool hasBase_ = false;
    Vec3 basePosition_;
    Quat baseRotation_;
    Vec3 baseScale_;
    float clock_ = 0;
};

}  // namespace hr
