#pragma once
// Our own small physics: sphere and box colliders (boxes are axis-aligned in their object's frame
// and treated as oriented boxes), trigger flags, bodies with mass, 32 layers with a collision
// matrix, a uniform-grid broad phase, push-apart of overlapping bodies weighted by mass,
// contact-begin and trigger-enter once per pair, trigger-stay every fixed step, and ray casts with
// a maximum length that return the nearest hit.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class World;
class Collider;
class Rigidbody;

struct RaycastHit {
    ObjectRef object;  // the object of the collider that was hit
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

// What a contact-begin callback receives: the other side of the contact.
struct Collision {
    ObjectRef gameObject;  // the other body's object (its rigidbody's object, else its collider's)
    ObjectRef collider;    // the object of the other collider that was touched
    Vec3 point;
};

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: read poses from the transforms, find overlaps, push bodies apart, write the
    // poses back, then hand out contact and trigger callbacks (both sides checked for life first).
    void step(float dt);

    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false) const;

    // The collision matrix: whether colliders on layers a and b interact at all (contacts,
    // triggers and push-apart). Everything interacts by default.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Edge of one broad-phase cell in world units (default 2).
    void setCellSize(float size);

    // Engine side: colliders and bodies join and leave as their objects live and die.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    size_t colliderCount() const;

private:
    struct Impl;
    World& world_;
    Impl* impl_;
};

}  // namespace hr
