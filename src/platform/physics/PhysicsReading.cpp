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
// A reading result of the shared reading: the collider is read after the jobs, on this thread.
constexpr uint8_t kReadLater = 2;

Vec3 absolute(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vec3 shapeSize(const Collider& c) {
    if (c.shape() == ColliderShape::Box) return static_cast<const BoxCollider&>(c).size;
    return {static_cast<const SphereCollider&>(c).radius, 0, 0};
}

}  // namespace

void PhysicsWorld::Impl::sync() {
    compact();
    refreshLiveLists();
    beginBodies();
    readColliders();
    readUnreadBodies();
    snapshotFresh = true;
    snapshotFrame = world.time().frameCount;
    snapshotVersion = registryVersion;
}

// Clears what the last reading filled in. The bodies themselves are read as their colliders
// come up (a pet's body sits on the pet, whose lines are then in cache anyway), and the rest
// after the colliders.
void PhysicsWorld::Impl::beginBodies() {
    size_t count = bodies.size() + 1;
    bodyHot.resize(count);
    bodyStart.resize(count);
    bodyObject.resize(count);
    bodyKeepsHeight.resize(count);
    bodyReadStamp.resize(count, 0);
    if (++bodyStamp == 0) {
        std::fill(bodyReadStamp.begin(), bodyReadStamp.end(), 0u);
        bodyStamp = 1;
    }
    // Entry 0 is the static world; only what the last reading filled in needs clearing.
    for (uint32_t b : readBodySlots) {
        bodyHot[b] = BodyHot{};
        bodyObject[b] = nullptr;
        bodyKeepsHeight[b] = 0;
    }
    readBodySlots.clear();
}

// Reads a live body's pose and mass once per reading; a body's slot + 1 is its index here.
void PhysicsWorld::Impl::readBody(uint32_t b) {
    const uint32_t slot = b - 1;
    if (b == 0 || bodyReadStamp[b] == bodyStamp || !bodyLive[slot]) return;
    if (fillBody(b)) readBodySlots.push_back(b);
}

// The reading of one body that has not been read yet, without listing it. Returns whether it was
// filled in.
bool PhysicsWorld::Impl::fillBody(uint32_t b) {
    bodyReadStamp[b] = bodyStamp;
    Rigidbody* rb = bodies[b - 1];
    if (!rb) return false;
    BodyHot& s = bodyHot[b];
    GameObject& o = rb->gameObject();
    Vec3 p = o.position();
    if (!isFinite(p)) return false;
    s.position = bodyStart[b] = p;
    bodyObject[b] = &o;
    bodyKeepsHeight[b] = rb->freezePositionY ? 1 : 0;
    if (!rb->isKinematic) s.invMass = 1.0f / (rb->mass > kMinMass ? rb->mass : kMinMass);
    return true;
}

void PhysicsWorld::Impl::readUnreadBodies() {
    for (uint32_t slot : liveBodies) readBody(slot + 1);
}

// All live bodies, shared out among the worker threads: each job writes only its own bodies'
// entries. A body whose pose read keeps a cached pose (deep in a hierarchy) is read afterwards on
// this thread, where the bodies are listed in the order of the live list, as readUnreadBodies
// lists them.
void PhysicsWorld::Impl::readBodiesShared(WorkerPool& pool) {
    std::atomic<size_t> filled{0};
    pool.runInRuns(liveBodies.size(), kCollidersPerJob, [&](size_t, size_t from, size_t to) {
        size_t count = 0;
        for (size_t k = from; k < to; ++k) {
            const uint32_t slot = liveBodies[k];
            const Rigidbody* rb = bodies[slot];
            if (bodyLive[slot] && rb && rb->gameObject().poseReadKeepsNothing()) count += fillBody(slot + 1);
        }
        filled.fetch_add(count, std::memory_order_relaxed);
    });
    // Every live body filled in (a field of pets): the list is the live one, without looking at
    // what the jobs wrote.
    if (filled.load(std::memory_order_relaxed) == liveBodies.size()) {
        readBodySlots.resize(liveBodies.size());
        for (size_t k = 0; k < liveBodies.size(); ++k) readBodySlots[k] = liveBodies[k] + 1;
        return;
    }
    for (uint32_t slot : liveBodies) {
        const uint32_t b = slot + 1;
        if (bodyReadStamp[b] != bodyStamp)
            readBody(b);
        else if (bodyObject[b])
            readBodySlots.push_back(b);
    }
}

// Each collider's reading writes only its own slot, so with worker threads the readings are
// shared out among them, and each job takes in its own colliders' readings and files the movers
// among them as the corner grid would take them, into lists of its own. A collider whose pose
// read keeps a cached pose (deep in a hierarchy) is read afterwards on this thread, and then the
// lists are made again over all colliders in order. Returns whether the jobs' filing holds
// (it does not once the settled ones are rebuilt).
bool PhysicsWorld::Impl::readAndTakeInShared(WorkerPool& pool, size_t& newlySettled) {
    readResults.resize(liveColliders.size());
    // Jobs on several threads must not read one body twice at once: all bodies are read first.
    readBodiesShared(pool);
    // The jobs ask the corner grid what it takes next.
    smallGrid.learnTypicalWidth();
    const size_t jobs = WorkerPool::runsOf(liveColliders.size(), kCollidersPerJob);
    if (readingShares.size() < jobs) readingShares.resize(jobs);
    pool.runInRuns(liveColliders.size(), kCollidersPerJob, [&](size_t job, size_t from, size_t to) {
        bool later = false;
        for (size_t k = from; k < to; ++k) {
            const uint32_t i = liveColliders[k];
            const Collider* c = colliders[i];
            if (c && !c->gameObject().poseReadKeepsNothing()) {
                readResults[k] = kReadLater;
                later = true;
            } else {
                readResults[k] = readAndListen(i);
            }
        }
        readingShares[job].later = later;
        takeInShare(from, to, readingShares[job]);
    });
    size_t left = 0;
    bool later = false;
    for (size_t j = 0; j < jobs; ++j) {
        const ReadingShare& share = readingShares[j];
        newlySettled += share.newlySettled;
        left += share.left;
        later = later || share.later;
    }
    if (later) {
        for (size_t k = 0; k < liveColliders.size(); ++k)
            if (readResults[k] == kReadLater) {
                const uint32_t i = liveColliders[k];
                newlySettled += countReading(i, readAndListen(i) != 0, left);
            }
    }
    countLeft(left);  // counted by countReading as having left
    if (later) {
        for (uint32_t i : liveColliders) {
            const uint8_t flags = state[i].flags;
            if (!(flags & kActive)) continue;
            activeSlots.push_back(i);
            if (flags & kOversized) oversized.push_back(i);
        }
        return false;
    }
    for (size_t j = 0; j < jobs; ++j) {
        const ReadingShare& share = readingShares[j];
        activeSlots.insert(activeSlots.end(), share.active.begin(), share.active.end());
        oversized.insert(oversized.end(), share.oversized.begin(), share.oversized.end());
    }
    return true;
}

// Takes in the readings of live colliders [from, to) that were made, and files the movers among
// them into the share's lists; the settled colliders that left are counted, not yet uncounted.
void PhysicsWorld::Impl::takeInShare(size_t from, size_t to, ReadingShare& share) {
    share.active.clear();
    share.oversized.clear();
    share.small.clear();
    share.wide.clear();
    share.widths.clear();
    size_t newly = 0, left = 0;
    for (size_t k = from; k < to; ++k) {
        if (readResults[k] == kReadLater) continue;
        const uint32_t i = liveColliders[k];
        newly += countReading(i, readResults[k] != 0, left);
        const uint8_t flags = state[i].flags;
        if (!(flags & kActive)) continue;
        share.active.push_back(i);
        if (flags & kOversized) {
            share.oversized.push_back(i);
            continue;
        }
        if (settled[i]) continue;
        const Aabb& b = bounds[i];
        float width;
        const bool fits = smallGrid.wouldFit(b.lo.x, b.lo.z, b.hi.x, b.hi.z, width);
        if (smallGrid.counts(width)) share.widths.push_back(width);
        (fits ? share.small : share.wide).push_back(i);
    }
    share.newlySettled = newly;
    share.left = left;
}

// Whether the collider's object or its body's object has a contact or trigger callback.
bool PhysicsWorld::Impl::listensNow(uint32_t slot) const {
    const GameObject* body = bodyObject[state[slot].body];
    return colliders[slot]->gameObject().hasContactListeners() || (body && body->hasContactListeners());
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

// Counts a collider's readings in a row that were kept, as takeIn does, but leaves the settled
// count to the caller: a settled collider that changed leaves the settled ones and is counted in
// `left`. Touches only the collider's own entries.
size_t PhysicsWorld::Impl::countReading(uint32_t i, bool reused, size_t& left) {
    if (countKeptReading(i, reused)) {
        settled[i] = 0;
        ++left;
    }
    const uint8_t flags = state[i].flags;
    return (flags & kActive) && !(flags & kOversized) && settlesNow(i) ? 1 : 0;
}

// Counts a collider's readings in a row that were kept, and lists it among the active ones.
// Returns 1 when it has just been unchanged long enough to settle.
size_t PhysicsWorld::Impl::takeIn(uint32_t i, bool reused) {
    if (countKeptReading(i, reused)) leaveSettled(i);
    const uint8_t flags = state[i].flags;
    if (!(flags & kActive)) return 0;
    activeSlots.push_back(i);
    if (flags & kOversized) {
        oversized.push_back(i);
        return 0;
    }
    return settlesNow(i) ? 1 : 0;
}

// Counts one more reading in a row that was kept, or starts the count again. Returns whether a
// settled collider changed, which makes it leave the settled ones.
bool PhysicsWorld::Impl::countKeptReading(uint32_t i, bool reused) {
    if (!reused) {
        unchangedReads[i] = 0;
        return settled[i] != 0;
    }
    if (unchangedReads[i] < 255) ++unchangedReads[i];
    return false;
}

// Whether a moving collider has been unchanged long enough to settle.
bool PhysicsWorld::Impl::settlesNow(uint32_t i) const {
    return !settled[i] && unchangedReads[i] >= kSettleReadings;
}

void PhysicsWorld::Impl::readColliders() {
    WorkerPool& pool = workersFor(liveColliders.size());
    if (pool.threads() > 0) return readCollidersShared(pool);
    oversized.clear();
    activeSlots.clear();
    size_t newlySettled = 0;
    for (uint32_t i : liveColliders) newlySettled += takeIn(i, readAndListen(i) != 0);
    activeCount = activeSlots.size();
    if (settledNeedsRebuild(newlySettled)) rebuildSettled();
    smallGrid.begin();
    smallMovers.clear();
    wideMovers.clear();
    fileMovers();
    smallGrid.finish();
    fileWideMovers();
}

// The active colliders that neither settled nor are oversized go to the corner grid when it
// takes them, the rest to the wide grid.
void PhysicsWorld::Impl::fileMovers() {
    for (uint32_t i : activeSlots) {
        if (settled[i] || (state[i].flags & kOversized)) continue;
        const Aabb& b = bounds[i];
        if (smallGrid.fits(b.lo.x, b.lo.z, b.hi.x, b.hi.z)) {
            smallGrid.add(i, b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z);
            smallMovers.push_back(i);
        } else {
            wideMovers.push_back(i);
        }
    }
}

// readColliders with worker threads: the jobs' filing is taken unless the settled ones are
// rebuilt or some colliders were read after the jobs.
void PhysicsWorld::Impl::readCollidersShared(WorkerPool& pool) {
    oversized.clear();
    activeSlots.clear();
    size_t newlySettled = 0;
    bool filedByJobs = readAndTakeInShared(pool, newlySettled);
    activeCount = activeSlots.size();
    if (settledNeedsRebuild(newlySettled)) {
        rebuildSettled();
        filedByJobs = false;
    }
    smallGrid.begin();
    smallMovers.clear();
    wideMovers.clear();
    if (filedByJobs)
        fileSharedMovers();
    else
        fileMovers();
    smallGrid.finish();
    fileWideMovers();
}

// The movers filed as readColliders files them, from what the reading jobs found, taken in their
// order.
void PhysicsWorld::Impl::fileSharedMovers() {
    const size_t jobs = WorkerPool::runsOf(liveColliders.size(), kCollidersPerJob);
    for (size_t j = 0; j < jobs; ++j) {
        const ReadingShare& share = readingShares[j];
        smallGrid.countWidths(share.widths);
        for (uint32_t i : share.small) {
            const Aabb& b = bounds[i];
            smallGrid.add(i, b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z);
        }
        smallMovers.insert(smallMovers.end(), share.small.begin(), share.small.end());
        wideMovers.insert(wideMovers.end(), share.wide.begin(), share.wide.end());
    }
}

bool PhysicsWorld::Impl::readingHolds(const ReadingKey& k, const Collider& c, const GameObject& o,
                                      const ColliderState& s, uint32_t poseVersion) const {
    if (!k.valid || k.poseVersion != poseVersion || k.epoch != readingEpoch) return false;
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
    const uint32_t poseVersion = o.poseVersion();
    if (readingHolds(k, *c, o, s, poseVersion)) {
        // Bodies are renumbered when one is removed.
        s.body = k.body ? static_cast<uint32_t>(k.body->physicsSlot) + 1 : 0;
        readBody(s.body);
        return true;
    }
    if (readMovedSphere(i, *c, o, poseVersion)) return false;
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
    readBody(s.body);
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
    k = ReadingKey{true,         c->isTrigger,   rb && rb->isKinematic, poseVersion,
                   readingEpoch, c->center,      shapeSize(*c),         scl,
                   rb,           registryVersion};
    return false;
}

// The common change of a crowd: a sphere on its own body's object that only moved. Everything
// but the centre and the bounds is as the last reading found it, and they are worked out as a
// full reading would; anything else changed takes the full reading.
bool PhysicsWorld::Impl::readMovedSphere(uint32_t i, const Collider& c, GameObject& o, uint32_t poseVersion) {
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
    readBody(s.body);
    s.offset = centre - bodyHot[s.body].position;
    Aabb& aabb = bounds[i];
    aabb.lo = centre - Vec3{s.radius, s.radius, s.radius} - Vec3{contactOffset, contactOffset, contactOffset};
    aabb.hi = centre + Vec3{s.radius, s.radius, s.radius} + Vec3{contactOffset, contactOffset, contactOffset};
    s.flags &= static_cast<uint8_t>(~kOversized);
    if (!movingGrid.fits(aabb.lo.x, aabb.lo.z, aabb.hi.x, aabb.hi.z, kMaxCellsPerCollider))
        s.flags |= kOversized;
    k.poseVersion = poseVersion;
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
