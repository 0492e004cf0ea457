#pragma once
// Collider and body components. A collider on an object with no Rigidbody (on itself or a parent)
// is static: it blocks and triggers but never moves. Contact callbacks need at least one
// non-kinematic body; trigger callbacks need a body on either side.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;  // offset in the object's local frame

    // The body this collider moves with: on its own object or the nearest parent, else null.
    Rigidbody* attachedBody() const;

    void onAttach() override;
    void onDetach() override;

    int physicsSlot = -1;  // engine-internal
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vec3 size = Vec3::one();
};

class Rigidbody : public Behaviour<Rigidbody> {
public:
    float mass = 1.0f;
    // A kinematic body is moved only by its transform and is never pushed.
    bool isKinematic = false;

    void onAttach() override;
    void onDetach() override;

    int physicsSlot = -1;  // engine-internal
};

}  // namespace hr
