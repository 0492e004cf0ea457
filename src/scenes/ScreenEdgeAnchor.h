#pragma once
// Keeps a bar of a camera-held screen at the top or bottom edge of what the camera shows: on a
// phone taller than the layout, the gold bar and the tabs stay at the edges instead of floating
// in the middle. The object's local y follows; x and z stay as they are.
#include "platform/core/Component.h"

namespace hr {

class ScreenEdgeAnchor : public Behaviour<ScreenEdgeAnchor> {
public:
    float side = 1;           // +1 the top edge, -1 the bottom edge
    float inset = 0.23f;      // world units between the edge and the object's origin
    float distance = 4.157f;  // world units from the camera to the plane the object lies on

    void Start() override;
    void LateUpdate() override;

private:
    void place();
};

}  // namespace hr
