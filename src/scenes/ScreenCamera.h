#pragma once
// Fits an orthographic camera to the screen in pixels: one world unit is one pixel, (0, 0) the
// bottom-left corner of the screen plane at `planeZ`. Screen-space objects (the joystick, the
// match screens) are placed in pixels on that plane; the fit follows window resizes.
#include "platform/core/Component.h"

namespace hr {

class ScreenCamera : public Behaviour<ScreenCamera> {
public:
    float planeZ = 0;         // world z of the screen plane
    float distance = 100.0f;  // how far in front of the plane the camera stands

    void Awake() override;
    void LateUpdate() override;

private:
    void fit();
};

}  // namespace hr
