/*
 * Grows and removes one crop under the holder that Awake picks, driven by the visibility
 * callbacks: leaving view starts a timer, Update clears the crop when it runs out, and coming back
 * into view stops the timer and regrows only if the bed was cleared.
 */
#include "match/Gradka.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace hr {

void Gradka::Awake() {
    const auto& children = gameObject().children();
    if (children.empty()) {
        log::error("FIELD: garden bed \"" + gameObject().name() + "\" has no crop holder");
        return;
    }
    grad = children.back();
    // The holder only marks where crops go; it is never drawn itself.
    for (Renderer* r : grad->getAll<Renderer>()) r->setEnabled(false);
}

void Gradka::Update() {
    if (!startTimer) return;
    timer += world().deltaTime();
    if (timer > kKeepSeconds) {
        cleared = true;
        clearCrop();
        startTimer = false;
    }
}

void Gradka::OnBecameVisible() {
    // Stopping and zeroing come before the early return, so short absences do not add up: two of 6
    // s each leave the crop in place.
    startTimer = false;
    timer = 0;
    if (!cleared) return;
    growCrop();
    cleared = false;
}

void Gradka::OnBecameInvisible() {
    if (!cleared) startTimer = true;
}

void Gradka::growCrop() {
    if (food.size() < size_t(kCropChoices) || !grad) {
        log::error("FIELD: garden bed \"" + gameObject().name() + "\" needs a holder and three crops");
        return;
    }
    World& w = world();
    const ObjectRef& crop = food[w.random().rangeExclusive(0, kCropChoices)];
    ObjectRef grown = w.instantiate(crop, gameObject().position(), crop->rotation(), grad);
    // Quarter turns: the draw is 0 to 3, giving 0, 90, 180 or 270 degrees.
    grown->rotateLocal({0, 90.0f * w.random().rangeExclusive(0, 4), 0});
}

void Gradka::clearCrop() {
    std::vector<ObjectRef> crops = grad->children();
    for (const ObjectRef& c : crops) world().destroy(c);
}

}  // namespace hr
