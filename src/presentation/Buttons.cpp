/*
 * Finds the button under the pointer with a ray cast and restarts its press bounce.
 */
#include "presentation/Buttons.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "presentation/ButtonClickEffect.h"
#include "state/SceneNames.h"

namespace hr::presentation {

ObjectRef buttonUnderPointer(World& world) {
    Camera* camera = world.render().mainCamera();
    if (!camera) return {};
    Ray ray = camera->screenPointToRay(world.input().pointerPosition());
    auto hit = world.physics().raycast(ray, kPickDistance, 1u << layers::kUi);
    // Only the first hit is tested, so an untagged UI collider in front hides a button behind it.
    if (!hit || !hit->object || !hit->object->compareTag(tags::kButton)) return {};
    return hit->object;
}

void restartClickEffect(GameObject& button) {
    // The scale must be restored first: the new effect's Start would otherwise save a
    // half-finished bounce as its base.
    if (auto* running = button.get<ButtonClickEffect>()) running->StartPos();
    button.add<ButtonClickEffect>();
}

}  // namespace hr::presentation
