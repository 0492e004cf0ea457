/*
 * Refits the camera in Awake and in LateUpdate, so a resized window is followed.
 */
#include "scenes/PortraitFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hr {

void PortraitFit::Awake() { fit(); }

void PortraitFit::LateUpdate() { fit(); }

void PortraitFit::fit() {
    auto* cam = gameObject().get<Camera>();
    if (!cam || distance <= 0) return;
    const Vec2 size = world().input().screenSize();
    const float aspect = size.y > 0 ? size.x / size.y : 9.0f / 16.0f;
    // With the defaults, 9:16 gives 2.4 either way, or 60 degrees; 9:20 needs 1.35 / 0.45 = 3.0.
    const float half = std::max(halfHeight, aspect > 0 ? halfWidth / aspect : halfHeight);
    cam->fieldOfView = 2.0f * std::atan(half / distance) * kRadToDeg;
}

}  // namespace hr
