#pragma once
// Keeps the main camera at a fixed offset above and behind the hero, easing toward it each frame.
// The camera's rotation is a scene value and never changes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class CameraMovement : public Behaviour<CameraMovement> {
public:
    float speed = 0;  // scene: follow rate per second
    ObjectRef hero;

    static constexpr Vec3 kOffset{0, 18, -15.5f};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace hr
