/*
 * Refits the camera in Awake and LateUpdate. The size is half the screen height, and the far clip
 * is twice `distance`, which leaves the screen plane midway through the visible depth.
 */
#include "scenes/ScreenCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hr {

void ScreenCamera::Awake() { fit(); }

void ScreenCamera::LateUpdate() { fit(); }

void ScreenCamera::fit() {
    auto* cam = gameObject().get<Camera>();
    if (!cam) return;
    Vec2 size = world().input().screenSize();
    cam->orthographic = true;
    cam->orthographicSize = size.y * 0.5f;
    cam->nearClip = 0.1f;
    cam->farClip = distance * 2;
    gameObject().setPositionAndRotation({size.x * 0.5f, size.y * 0.5f, planeZ - distance}, Quat::identity());
}

}  // namespace hr
