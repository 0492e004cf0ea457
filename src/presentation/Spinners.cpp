/*
 * Rotate adds a turn to the current rotation each frame, while Rotate2 keeps its own angles and
 * overwrites the whole rotation, so turns applied by other code after its Start are lost.
 */
#include "presentation/Spinners.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

constexpr float kRotate2DegreesPerSecond = 100.0f;

}  // namespace

void Rotate::Update() { gameObject().rotateLocal(RotVector3 * world().deltaTime()); }

void Rotate2::Start() { angle_ = gameObject().eulerAngles(); }

void Rotate2::Update() {
    angle_.y += kRotate2DegreesPerSecond * world().deltaTime();
    gameObject().setRotation(Quat::euler(angle_));
}

}  // namespace hr
