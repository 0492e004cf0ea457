#include "presentation/ExitButtonShow.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

constexpr float kOutOfView = 999.0f;  // units along the object's own right axis

}  // namespace

void ExitButtonShow::Start() { gameObject().translateLocal(Vec3::right() * kOutOfView); }

void ExitButtonShow::Update() {
    timer -= world().deltaTime();
    if (timer < 0) {
        gameObject().translateLocal(Vec3::right() * -kOutOfView);
        destroySelf();
    }
}

}  // namespace hr
