#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

namespace {

constexpr float kMinMass = 1e-6f;

Vec3 absolute(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vec3 shapeSize(const Collider& c) {
    if (c.shape() == ColliderShape::Box) return static_cast<const BoxCollider&>(c).size;
    return {static_cast<const SphereCollider&>(c).radius, 0, 0};
}

}  // namespace

void PhysicsWorld::Impl::sync() {
    compact();
    refreshLiveLists();
    readBodies();
    readColliders();
    snapshotFresh = true;
    snapshotFrame = world.time().frameCount;
    snapshotVersion = registryVersion;
}

void PhysicsWorld::Impl::readBodies() {
    size_t count = bodies.size() + 1;
    bodyHot.resize(count);
    bodyStart.resize(count);
    bodyObject.resize(count);
    // Entry 0 is the static world; only what the last reading filled in needs clearing.
    for (uint32_t b : readBodySlots) {
        bodyHot[b] = BodyHot{};
        bodyObject[b] = nullptr;
    }
    readBodySlots.clear();
    for (uint32_t slot : liveBodies) {
        size_t b = slot + 1;
        Rigidbody* rb = bodies[slot];
        if (!rb) continue;
        BodyHot& s = bodyHot[b];
        GameObject& o = rb->gameObject();
        Vec3 p = o.position();
        if (!isFinite(p)) continue;
        s.position = bodyStart[b] = p;
        bodyObject[b] = &o;
        readBodySlots.push_back(static_cast<uint32_t>(b));
        if (!rb->isKinematic) s.invMass = 1.0f / (rb->mass > kMinMass ? rb->mass : kMinMass);
    }
}

// Each collider's reading writes only its own slot, so the readings are shared out among the
// worker threads; a collider whose pose read keeps a cached pose (deep in a hierarchy) is read
// afterwards on this thread. The results are the same in any order.
void PhysicsWorld::Impl::readAll() {
    constexpr uint8_t kLater = 2;
    readResults.resize(liveColliders.size());
    WorkerPool& pool = workersFor(liveColliders.size());
    const bool shared = pool.threads() > 0;
    const size_t jobs = (liveColliders.size() + kCollidersPerJob - 1) / kCollidersPerJob;
    pool.run(jobs, [&](size_t job) {
        const size_t from = job * kCollidersPerJob,
                     to = std::min(liveColliders.size(), from + kCollidersPerJob);
        for (size_t k = from; k < to; ++k) {
            const uint32_t i = liveColliders[k];
            const Collider* c = colliders[i];
            if (shared && c && !c->gameObject().poseReadKeepsNothing())
                readResults[k] = kLater;
            else
                readResults[k] = readAndListen(i);
        }
    });
    if (!shared) return;
    for (size_t k = 0; k < liveColliders.size(); ++k)
        if (readResults[k] == kLater) readResults[k] = readAndListen(liveColliders[k]);
}

// Reads one collider and, while its objects are in cache, whether anyone hears its contacts.
// Returns 1 when the last reading was kept.
uint8_t PhysicsWorld::Impl::readAndListen(uint32_t i) {
    const uint8_t reused = readCollider(i) ? 1 : 0;
    const uint8_t listens = (state[i].flags & kActive) && listensNow(i) ? 1 : 0;
    if (listens != heard[i]) {
        heard[i] = listens;
        // The settled pairs' buffer sorted this collider's contacts by who hears them.
        if (settled[i]) settledHeardChanged.store(true, std::memory_order_relaxed);
    }
    return reused;
}

void PhysicsWorld::Impl::readColliders() {
    oversized.clear();
    activeSlots.clear();
    readAll();
    size_t newlySettled = 0;
    for (size_t k = 0; k < liveColliders.size(); ++k) {
        const uint32_t i = liveColliders[k];
        bool reused = readResults[k] != 0;
        uint8_t flags = state[i].flags;
        if (!reused) {
            unchangedReads[i] = 0;
            leaveSettled(i);
        } else if (unchangedReads[i] < 255) {
            ++unchangedReads[i];
        }
        if (!(flags & kActive)) continue;
        activeSlots.push_back(i);
        if (flags & kOversized)
            oversized.push_back(i);
        else if (!settled[i] && unchangedReads[i] >= kSettleReadings)
            ++newlySettled;
    }
    activeCount = activeSlots.size();
    if (settledNeedsRebuild(newlySettled)) rebuildSettled();
    smallGrid.begin();
    movingGrid.begin();
    smallMovers.clear();
    wideMovers.clear();
    for (uint32_t i : activeSlots) {
        if (settled[i] || (state[i].flags & kOversized)) continue;
        const Aabb& b = bounds[i];
        if (smallGrid.fits(b.lo.x, b.lo.z, b.hi.x, b.hi.z)) {
            smallGrid.add(i, b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z);
            smallMovers.push_back(i);
        } else {
            movingGrid.add(i, b.lo.x, b.lo.z, b.hi.x, b.hi.z, kMaxCellsPerCollider);
            wideMovers.push_back(i);
        }
    }
    smallGrid.finish();
    movingGrid.finish();
}

bool PhysicsWorld::Impl::readingHolds(const ReadingKey& k, const Collider& c, const GameObject& o,
                                      const ColliderState& s) const {
    if (!k.valid || k.poseVersion != o.poseVersion() || k.epoch != readingEpoch) return false;
    if (k.trigger != c.isTrigger || k.center != c.center || (o.layer() & 31) != s.layer) return false;
    if (k.size != shapeSize(c)) return false;
    // A body that was there is checked; one that appears marks the object's pose changed.
    return !k.body || (k.body->isActiveAndEnabled() && k.body->isKinematic == k.kinematic);
}

// Reads one collider's pose into its slot. Returns whether the last reading still held and
// was kept as it was.
bool PhysicsWorld::Impl::readCollider(uint32_t i) {
    ColliderState& s = state[i];
    ReadingKey& k = readings[i];
    Collider* c = colliders[i];
    if (!c || !colliderLive[i] || !c->isActiveAndEnabled()) {
        s.flags = 0;
        k.valid = false;
        return false;
    }
    GameObject& o = c->gameObject();
    if (readingHolds(k, *c, o, s)) {
        // Bodies are renumbered when one is removed.
        s.body = k.body ? static_cast<uint32_t>(k.body->physicsSlot) + 1 : 0;
        return true;
    }
    if (readMovedSphere(i, *c, o)) return false;
    k.valid = false;
    s.flags = 0;
    GameObject::Pose pose = o.worldPose();
    Vec3 scl = pose.scale;
    Vec3 local = scale(scl, c->center);
    bool box = c->shape() == ColliderShape::Box;
    Quat q;
    if (box || local != Vec3::zero()) q = pose.rotation;
    Vec3 centre = pose.position + q * local;

    uint8_t flags = kActive;
    if (c->isTrigger) flags |= kTrigger;
    Rigidbody* rb = findBody(o);
    s.body = rb ? static_cast<uint32_t>(rb->physicsSlot) + 1 : 0;
    if (rb) flags |= rb->isKinematic ? kBodied : (kBodied | kDynamic);

    Vec3 extents;
    if (!box) {
        flags |= kSphere;
        Vec3 a = absolute(scl);
        s.radius = std::fabs(static_cast<SphereCollider*>(c)->radius) * std::max({a.x, a.y, a.z});
        extents = {s.radius, s.radius, s.radius};
    } else {
        BoxState& b = boxes[i];
        b.axis[0] = q * Vec3::right();
        b.axis[1] = q * Vec3::up();
        b.axis[2] = q * Vec3::forward();
        b.half = absolute(scale(scl, static_cast<BoxCollider*>(c)->size)) * 0.5f;
        extents = physics::boxExtents({centre, {b.axis[0], b.axis[1], b.axis[2]}, b.half});
    }
    if (!isFinite(centre) || !isFinite(extents)) return false;

    s.offset = centre - bodyHot[s.body].position;
    s.layer = static_cast<uint8_t>(o.layer() & 31);
    Vec3 margin{contactOffset, contactOffset, contactOffset};
    Aabb& aabb = bounds[i];
    aabb.lo = centre - extents - margin;
    aabb.hi = centre + extents + margin;
    if (!movingGrid.fits(aabb.lo.x, aabb.lo.z, aabb.hi.x, aabb.hi.z, kMaxCellsPerCollider))
        flags |= kOversized;
    s.flags = flags;
    k = ReadingKey{true,         c->isTrigger,   rb && rb->isKinematic, o.poseVersion(),
                   readingEpoch, c->center,      shapeSize(*c),         scl,
                   rb,           registryVersion};
    return false;
}

// The common change of a crowd: a sphere on its own body's object that only moved. Everything
// but the centre and the bounds is as the last reading found it, and they are worked out as a
// full reading would; anything else changed takes the full reading.
bool PhysicsWorld::Impl::readMovedSphere(uint32_t i, const Collider& c, GameObject& o) {
    ColliderState& s = state[i];
    ReadingKey& k = readings[i];
    if (!k.valid || k.epoch != readingEpoch || !k.body || !(s.flags & kSphere) ||
        c.shape() != ColliderShape::Sphere)
        return false;
    if (k.trigger != c.isTrigger || k.center != c.center || (o.layer() & 31) != s.layer ||
        k.size.x != static_cast<const SphereCollider&>(c).radius)
        return false;
    // While no body or collider came or went, the body found then is still there and is still
    // the first one on the object, the one a full reading finds first.
    if (k.registry != registryVersion || &k.body->gameObject() != &o || !k.body->isActiveAndEnabled() ||
        k.body->isKinematic != k.kinematic)
        return false;
    GameObject::Pose pose = o.worldPose();
    if (pose.scale != k.scale) return false;
    Vec3 local = scale(pose.scale, c.center);
    Vec3 centre = pose.position + (local != Vec3::zero() ? pose.rotation * local : local);
    if (!isFinite(centre)) return false;
    s.body = static_cast<uint32_t>(k.body->physicsSlot) + 1;
    s.offset = centre - bodyHot[s.body].position;
    Aabb& aabb = bounds[i];
    aabb.lo = centre - Vec3{s.radius, s.radius, s.radius} - Vec3{contactOffset, contactOffset, contactOffset};
    aabb.hi = centre + Vec3{s.radius, s.radius, s.radius} + Vec3{contactOffset, contactOffset, contactOffset};
    s.flags &= static_cast<uint8_t>(~kOversized);
    if (!movingGrid.fits(aabb.lo.x, aabb.lo.z, aabb.hi.x, aabb.hi.z, kMaxCellsPerCollider))
        s.flags |= kOversized;
    k.poseVersion = o.poseVersion();
    return true;
}

// The nearest body up the hierarchy; a disabled or removed body counts as none.
Rigidbody* PhysicsWorld::Impl::findBody(GameObject& o) {
    for (GameObject* g = &o; g; g = g->parentObject())
        if (BodyLink* link = linkOf(*g); link && link->body && link->body->isActiveAndEnabled())
            return link->body;
    return nullptr;
}

void PhysicsWorld::syncTransforms() { impl_->sync(); }

}  // namespace hr
