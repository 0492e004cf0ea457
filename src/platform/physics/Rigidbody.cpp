#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace hr {

void Rigidbody::onAttach() { world().physics().addBody(*this); }
void Rigidbody::onDetach() { world().physics().removeBody(*this); }
void Rigidbody::onActivityChanged(bool active) { world().physics().setBodyActive(*this, active); }
// Colliders under the body find their body again.
void Rigidbody::onEnabledChanged() { gameObject().markPoseChanged(); }

}  // namespace hr
