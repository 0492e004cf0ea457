#pragma once
// Collider components: a sphere or a box, optionally a trigger, offset from the object's origin by
// `center` in the object's local frame. A collider on an object with no Rigidbody (on itself or a
// parent) is static: it blocks and triggers but never moves. Contact callbacks need at least one
// non-kinematic body; trigger callbacks need a body on either side.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"

namespace hr {

enum class ColliderShape : uint8_t { Sphere, Box };

class Collider : public Component {
public:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

    bool isTrigger = false;
    Vec3 center;  // offset in the object's local frame

    ColliderShape shape() const { return shape_; }
    // The body this collider moves with: on its own object or the nearest parent, else null.
    Rigidbody* attachedBody() const;

    void onAttach() override;
    void onDetach() override;
    void onActivityChanged(bool active) override;

    int physicsSlot = -1;  // engine-internal

private:
    ColliderShape shape_;
};

// Radius is scaled by the largest axis of the object's world scale.
class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    SphereCollider() : Behaviour(ColliderShape::Sphere) {}
    float radius = 0.5f;
};

// Edge lengths in the object's local frame: the box turns with the object's rotation and is
// scaled by its world scale.
class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    BoxCollider() : Behaviour(ColliderShape::Box) {}
    Vec3 size = Vec3::one();
};

}  // namespace hr
