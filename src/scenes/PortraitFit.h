#pragma once
// Keeps a portrait layout in view on any screen: widens the camera's vertical field of view when
// the screen is narrower than the layout, so `halfWidth` world units on each side of the centre
// stay visible at `distance` in front of the camera; on wider screens `halfHeight` sets the view.
#include "platform/core/Component.h"

namespace hr {

class PortraitFit : public Behaviour<PortraitFit> {
public:
    float halfWidth = 1.35f;  // world units at `distance`
    float halfHeight = 2.4f;  // world units at `distance`
    float distance = 4.157f;  // world units in front of the camera

    void Awake() override;
    void LateUpdate() override;

private:
    void fit();
};

}  // namespace hr
