#pragma once
// Our own small physics: sphere and box colliders (boxes turn with their object), trigger flags,
// bodies with mass, 32 layers with a collision matrix, a uniform-grid broad phase, push-apart of
// overlapping bodies weighted by mass, contact-begin and trigger-enter once per pair, trigger-stay
// every fixed step, and ray casts with a maximum length that return the nearest hit.
//
// There are no velocities or forces: the game moves its objects and the step only resolves
// overlaps, so a step costs time in proportion to the number of colliders and touching pairs.
#include <cstddef>
#include <cstdint>
#include <optional>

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

// Counts from the last step, for benchmarks and diagnostics.
struct PhysicsStats {
    size_t activeColliders = 0;
    size_t candidatePairs = 0;    // pairs whose bounds overlapped and that may interact
    size_t touchingPairs = 0;     // solid pairs in contact
    size_t triggerPairs = 0;      // trigger pairs overlapping
    size_t gridEntries = 0;       // footprint cells registered in the broad phase
    size_t oversized = 0;         // colliders too large for the grid, tested against all others
    size_t settledColliders = 0;  // colliders unchanged for a while, whose pairs are kept
    size_t settledRebuilds = 0;   // since the world began: times the settled set was rebuilt
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: read poses from the transforms, find overlaps, push bodies apart, write the
    // poses back, then hand out contact and trigger callbacks (both sides checked for life first).
    //
    // Events of a step come in the order the colliders were added (the older collider of a pair
    // first): contact-begins, then for each overlapping trigger pair its enter (first step only)
    // and its stay. Stay comes on every step of the overlap, the first one included.
    void step(float dt);

    // The nearest collider the ray hits within maxDistance (nothing beyond it), on a layer in
    // layerMask; triggers only when asked. A collider that contains the ray's origin is not hit.
    // Casts read the transforms afresh once per frame and after every step (the first cast does
    // it); later moves in the same frame are seen after syncTransforms().
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false) const;
    // Re-reads every collider's pose now, for a cast right after moving things.
    void syncTransforms();

    // The collision matrix: whether colliders on layers a and b interact at all (contacts,
    // triggers and push-apart). Everything interacts by default.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Edge of one broad-phase cell in world units (default 2). Footprints narrower than it (a
    // crowd of pets) are filed in cells sized to the widest of them, each under one cell; wider
    // ones under every cell of this size they cover.
    void setCellSize(float size);
    // Push-apart passes over the touching pairs per step (default 2).
    void setSolverIterations(int iterations);
    // Worker threads that share the reading of the colliders and the search for pairs with the
    // calling thread, in steps with at least workerThreadsFrom() active colliders. A step gives
    // the same result with any number. By default one fewer than the cores the process may use,
    // at most three (none in a browser build without threads); smaller worlds never start them.
    void setWorkerThreads(int threads);
    int workerThreads() const;
    // The fewest active colliders for which the worker threads take part (default 10000: below
    // that, handing the work between cores cost more than it saved; see BM_ArenaFrameThreads and
    // BM_PhysicsStepThreads).
    void setWorkerThreadsFrom(size_t colliders);
    size_t workerThreadsFrom() const;
    // Solid pairs closer than this count as touching, so bodies that were pushed apart to just
    // touching keep their contact instead of flickering (default 0.01).
    void setContactOffset(float offset);

    // Engine side: colliders and bodies join and leave as their objects live and die.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    // The object of a registered collider or body became active or inactive.
    void setColliderActive(Collider& c, bool active);
    void setBodyActive(Rigidbody& b, bool active);

    size_t colliderCount() const;
    const PhysicsStats& stats() const;

private:
    struct Impl;
    World& world_;
    Impl* impl_;
};

}  // namespace hr
