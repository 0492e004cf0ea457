/*
 * Turns the perspective camera's field of view into half the visible height at `distance` and
 * places the object `inset` inside that edge: 60 degrees at 4.157 gives 2.4, so the default top
 * bar sits at y 2.17.
 */
#include "scenes/ScreenEdgeAnchor.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

namespace hr {

void ScreenEdgeAnchor::Start() { place(); }

void ScreenEdgeAnchor::LateUpdate() { place(); }

void ScreenEdgeAnchor::place() {
    const Camera* camera = world().render().mainCamera();
    if (!camera || camera->orthographic) return;
    const float halfHeight = distance * std::tan(camera->fieldOfView * 0.5f * kDegToRad);
    GameObject& o = gameObject();
    const Vec3 local = o.localPosition();
    const float y = side * (halfHeight - inset);
    if (local.y != y) o.setLocalPosition({local.x, y, local.z});
}

}  // namespace hr
