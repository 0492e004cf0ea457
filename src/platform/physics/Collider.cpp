/*
 * Passes a collider's attach, detach and activity changes on to its world's physics, and finds its
 * body by climbing the parent chain.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace hr {

Rigidbody* Collider::attachedBody() const {
    // Starting at the collider's own object lets a body there win over a parent's.
    for (GameObject* o = &gameObject(); o; o = o->parentObject())
        if (auto* b = o->get<Rigidbody>()) return b;
    return nullptr;
}

void Collider::onAttach() { world().physics().addCollider(*this); }
void Collider::onDetach() { world().physics().removeCollider(*this); }
void Collider::onActivityChanged(bool active) { world().physics().setColliderActive(*this, active); }

}  // namespace hr
