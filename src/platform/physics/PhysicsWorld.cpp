#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HashGrid.h"
#include "platform/physics/Shapes.h"

namespace hr {

using physics::BoxShape;
using physics::HashGrid;
using physics::Overlap;
using physics::SphereShape;

namespace {

// A shape covering more cells than this (a ground plate, a long fence) is kept out of the grid
// and tested against every collider instead; there are only ever a few of them.
constexpr uint32_t kMaxCellsPerCollider = 64;
constexpr float kMinMass = 1e-6f;
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Readings in a row with nothing changed before a collider counts as settled.
constexpr uint8_t kSettleReadings = 8;

enum ColliderFlag : uint8_t {
    kActive = 1,
    kTrigger = 2,
    kBodied = 4,      // moves with a body (dynamic or kinematic)
    kDynamic = 8,     // that body is pushed by overlaps
    kOversized = 16,  // not in the grid
    kSphere = 32,
};

// One collider as the step sees it.
struct ColliderState {
    Vec3 offset;        // world centre minus its body's position; the centre itself when static
    float radius = 0;   // spheres, in world units
    uint32_t body = 0;  // 0 is the static world, else the body's slot + 1
    uint8_t layer = 0;
    uint8_t flags = 0;
};

struct BoxState {
    Vec3 axis[3];
    Vec3 half;
};

// What a collider's last reading depended on besides its object's pose: while all of it is as it
// was, the shape, bounds and body found then still hold and the reading is reused.
struct ReadingKey {
    bool valid = false;
    bool trigger = false;
    bool kinematic = false;
    uint32_t poseVersion = 0;
    uint64_t epoch = 0;
    Vec3 center;
    Vec3 size;                  // edge lengths of a box; a sphere's radius in x
    Rigidbody* body = nullptr;  // the body found then
};

struct Aabb {
    Vec3 lo, hi;
};

// A pair of settled colliders whose bounds overlap and that may interact, with the overlap found
// when they settled: it holds for as long as both stay settled.
struct SettledPair {
    uint32_t a, b;
    Overlap overlap;
};

// What the solver touches of a body, kept small so all bodies stay in cache.
struct BodyHot {
    Vec3 position;
    float invMass = 0;  // 0 for kinematic bodies and the static world
};

// The bodies that sit on an object, found by the object's slot; the first one added is used.
struct BodyLink {
    uint32_t generation = 0;
    uint32_t count = 0;
    Rigidbody* body = nullptr;
};

// A solid pair with a dynamic side, as the push-apart passes need it.
struct SolverPair {
    uint32_t bodyA, bodyB;
    Vec3 rel;       // b's offset minus a's: centre b - centre a = position b - position a + rel
    float reach;    // sum of the radii for two spheres; negative when a box takes part
    uint32_t a, b;  // collider slots
};

// A touching or overlapping pair; the key orders pairs by the colliders' age.
struct TouchPair {
    uint64_t key;
    uint32_t a, b;
    Vec3 point;
};

enum class EventKind : uint8_t { ContactBegin, TriggerEnter, TriggerStay };

// Gathered during the step, handed out after it. Removing a collider while events are handed out
// clears its pointer here, so a pending event of a removed collider is dropped.
struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    ObjectRef objectA, objectB;  // the colliders' objects
    ObjectRef bodyA, bodyB;      // the bodies' objects, none when static
    Vec3 point;
};

uint64_t pairKey(uint32_t older, uint32_t newer) { return (uint64_t(older) << 32) | newer; }

// Coincident centres (two pets spawned on one spot) have no direction: pick one on the ground
// that depends only on the pair, so a seeded match stays reproducible.
Vec3 fallbackNormal(uint64_t key) {
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    float angle = static_cast<float>(h & 0xFFFF) * (2.0f * kPi / 65536.0f);
    return {std::cos(angle), 0, std::sin(angle)};
}

bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 absolute(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

void sortByKey(TouchPair* first, TouchPair* last) {
    // Runs are a handful of neighbours long.
    for (TouchPair* p = first + 1; p < last; ++p) {
        TouchPair v = *p;
        TouchPair* q = p;
        for (; q > first && (q - 1)->key > v.key; --q) *q = *(q - 1);
        *q = v;
    }
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(World& w) : world(w) {
        std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
    }

    World& world;

    // --- registry: slots in the order things were added; removal leaves a null that a later
    // read of the transforms compacts away, keeping that order.
    std::vector<Collider*> colliders;
    // 1 while the collider's object is active in the hierarchy: pooled objects cost one byte read.
    std::vector<uint8_t> colliderLive;
    std::vector<uint32_t> serials;  // never reused, so pair keys of removed colliders never match
    size_t deadColliders = 0;
    uint32_t nextSerial = 1;
    std::vector<Rigidbody*> bodies;
    std::vector<uint8_t> bodyLive;
    size_t deadBodies = 0;
    // The slots whose objects are active, in slot order, rebuilt after any change: pools of
    // inactive pets cost nothing per step.
    std::vector<uint32_t> liveColliders, liveBodies;
    bool liveCollidersStale = true, liveBodiesStale = true;
    std::vector<uint32_t> readBodySlots;  // the bodies the last reading filled in
    std::vector<BodyLink> bodyByObject;
    uint64_t registryVersion = 0;
    uint32_t layerMatrix[32];

    // Colliders that have not changed for a few readings (scenery, idle triggers) sit in the
    // settled grid with their pairs worked out once; everything else is put in the moving grid
    // afresh every step. A settled collider that changes simply leaves: its entries are skipped
    // until the settled grid is next rebuilt.
    HashGrid movingGrid;
    HashGrid settledGrid;
    std::vector<SettledPair> settledPairs;
    std::vector<uint8_t> settled;         // per slot: 1 while in the settled grid
    std::vector<uint8_t> unchangedReads;  // per slot: readings in a row that reused the last one
    size_t settledCount = 0;
    size_t settledLeft = 0;  // members that changed since the last rebuild
    bool settledStale = true;
    int iterations = 2;
    float contactOffset = 0.01f;
    // Changes that void every reading at once: cell size, contact offset.
    uint64_t readingEpoch = 1;

    // --- the poses as last read, per collider slot
    std::vector<ColliderState> state;
    std::vector<BoxState> boxes;
    std::vector<Aabb> bounds;
    std::vector<ReadingKey> readings;
    std::vector<BodyHot> bodyHot;
    std::vector<Vec3> bodyStart;
    std::vector<GameObject*> bodyObject;
    std::vector<uint32_t> oversized;
    std::vector<uint32_t> activeSlots;
    size_t activeCount = 0;
    bool snapshotFresh = false;
    uint64_t snapshotFrame = 0;
    uint64_t snapshotVersion = 0;

    // --- pairs of the current step and the one before
    std::vector<SolverPair> solverPairs;
    std::vector<TouchPair> contacts, triggers, sortScratch;
    std::vector<uint32_t> sortCounts;
    std::vector<uint64_t> prevContacts, prevTriggers;

    std::vector<Event> events;
    bool delivering = false;

    std::vector<uint32_t> visitStamp;
    uint32_t stamp = 0;
    std::vector<uint32_t> compactScratch;

    PhysicsStats stats;

    // ------------------------------------------------------------ registry

    // Every per-slot array covers every registered slot.
    void voidReadings() {
        ++readingEpoch;
        settledStale = true;
        snapshotFresh = false;
    }

    void fitSlots() {
        size_t n = colliders.size();
        state.resize(n);
        boxes.resize(n);
        bounds.resize(n);
        readings.resize(n);
        settled.resize(n, 0);
        unchangedReads.resize(n, 0);
        visitStamp.resize(n, 0);
    }

    template <class V>
    static void keepSlots(V& v, const std::vector<uint32_t>& kept) {
        for (size_t k = 0; k < kept.size(); ++k) v[k] = v[kept[k]];
        v.resize(kept.size());
    }

    void compact() {
        fitSlots();
        // Removed colliders leave holes that every loop skips; closing them renumbers the slots
        // and voids the settled grid, so it waits until holes are a good share of the slots.
        if (deadColliders > 64 && deadColliders * 4 > colliders.size()) {
            std::vector<uint32_t>& kept = compactScratch;
            kept.clear();
            for (size_t i = 0; i < colliders.size(); ++i)
                if (colliders[i]) kept.push_back(static_cast<uint32_t>(i));
            keepSlots(colliders, kept);
            keepSlots(colliderLive, kept);
            keepSlots(serials, kept);
            keepSlots(state, kept);
            keepSlots(boxes, kept);
            keepSlots(bounds, kept);
            keepSlots(readings, kept);
            keepSlots(settled, kept);
            keepSlots(unchangedReads, kept);
            keepSlots(visitStamp, kept);
            for (size_t k = 0; k < colliders.size(); ++k) colliders[k]->physicsSlot = static_cast<int>(k);
            deadColliders = 0;
            // The settled grid and its pairs name slots by number.
            settledStale = true;
            // So does the list of live slots; every slot that is not live is retired here.
            liveColliders.clear();
            liveCollidersStale = true;
            for (uint32_t i = 0; i < colliders.size(); ++i)
                if (!colliderLive[i]) retire(i);
        }
        if (deadBodies > 64 && deadBodies * 4 > bodies.size()) {
            size_t kept = 0;
            for (size_t i = 0; i < bodies.size(); ++i) {
                Rigidbody* b = bodies[i];
                if (!b) continue;
                b->physicsSlot = static_cast<int>(kept);
                bodyLive[kept] = bodyLive[i];
                bodies[kept++] = b;
            }
            bodies.resize(kept);
            bodyLive.resize(kept);
            deadBodies = 0;
            liveBodiesStale = true;
            // Every body slot may now hold another body.
            std::fill(bodyHot.begin(), bodyHot.end(), BodyHot{});
            std::fill(bodyObject.begin(), bodyObject.end(), nullptr);
            readBodySlots.clear();
        }
    }

    // A collider that is no longer read: nothing of its last reading is used again.
    void retire(uint32_t i) {
        if (i >= state.size()) return;
        state[i].flags = 0;
        readings[i].valid = false;
        unchangedReads[i] = 0;
        leaveSettled(i);
    }

    template <class T>
    static void listLive(const std::vector<T*>& slots, const std::vector<uint8_t>& live,
                         std::vector<uint32_t>& out) {
        out.clear();
        for (uint32_t i = 0; i < slots.size(); ++i)
            if (live[i] && slots[i]) out.push_back(i);
    }

    void refreshLiveLists() {
        if (liveCollidersStale) {
            // Slots that left since the last list are retired before it is replaced.
            for (uint32_t i : liveColliders)
                if (i < colliders.size() && (!colliders[i] || !colliderLive[i])) retire(i);
            listLive(colliders, colliderLive, liveColliders);
            liveCollidersStale = false;
        }
        if (liveBodiesStale) {
            listLive(bodies, bodyLive, liveBodies);
            liveBodiesStale = false;
        }
    }

    // The link of this object (not of an older one in the same slot), when it has bodies.
    BodyLink* linkOf(const GameObject& o) {
        ObjectRef r = o.ref();
        if (r.index() >= bodyByObject.size()) return nullptr;
        BodyLink& link = bodyByObject[r.index()];
        return link.count > 0 && link.generation == r.generation() ? &link : nullptr;
    }

    // The nearest body up the hierarchy; a disabled or removed body counts as none.
    Rigidbody* findBody(GameObject& o) {
        for (GameObject* g = &o; g; g = g->parentObject())
            if (BodyLink* link = linkOf(*g); link && link->body && link->body->isActiveAndEnabled())
                return link->body;
        return nullptr;
    }

    // ------------------------------------------------------------ reading the transforms

    void sync() {
        compact();
        refreshLiveLists();
        readBodies();
        readColliders();
        snapshotFresh = true;
        snapshotFrame = world.time().frameCount;
        snapshotVersion = registryVersion;
    }

    bool snapshotUsable() const {
        return snapshotFresh && snapshotFrame == world.time().frameCount &&
               snapshotVersion == registryVersion;
    }

    void readBodies() {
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

    void readColliders() {
        oversized.clear();
        activeSlots.clear();
        size_t newlySettled = 0;
        for (uint32_t i : liveColliders) {
            bool reused = readCollider(i);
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
        // A rebuild costs about as much as a step over all the settled colliders, so it waits
        // until the newcomers are a quarter of them (it then pays for itself in a few steps), or
        // until so many members left that their stale entries cost more than they save.
        if (settledStale || newlySettled * 4 > settledCount || settledLeft > 8 + settledCount / 2)
            rebuildSettled();
        movingGrid.begin();
        for (uint32_t i : activeSlots) {
            if (settled[i] || (state[i].flags & kOversized)) continue;
            const Aabb& b = bounds[i];
            movingGrid.add(i, b.lo.x, b.lo.z, b.hi.x, b.hi.z, kMaxCellsPerCollider);
        }
        movingGrid.finish();
    }

    void leaveSettled(uint32_t i) {
        if (!settled[i]) return;
        settled[i] = 0;
        --settledCount;
        ++settledLeft;
    }

    void rebuildSettled() {
        ++stats.settledRebuilds;
        std::fill(settled.begin(), settled.end(), 0);
        settledCount = 0;
        settledLeft = 0;
        settledStale = false;
        settledGrid.begin();
        for (uint32_t i : activeSlots) {
            if ((state[i].flags & kOversized) || unchangedReads[i] < kSettleReadings) continue;
            settled[i] = 1;
            ++settledCount;
            const Aabb& b = bounds[i];
            settledGrid.add(i, b.lo.x, b.lo.z, b.hi.x, b.hi.z, kMaxCellsPerCollider);
        }
        settledGrid.finish();
        settledPairs.clear();
        settledGrid.forEachOverlappingPair([&](uint32_t a, uint32_t b) {
            if (overlapInY(a, b) && mayInteract(a, b)) settledPairs.push_back({a, b, narrow(a, b)});
        });
    }

    bool readingHolds(const ReadingKey& k, const Collider& c, const GameObject& o,
                      const ColliderState& s) const {
        if (!k.valid || k.poseVersion != o.poseVersion() || k.epoch != readingEpoch) return false;
        if (k.trigger != c.isTrigger || k.center != c.center || (o.layer() & 31) != s.layer) return false;
        if (k.size != shapeSize(c)) return false;
        // A body that was there is checked; one that appears marks the object's pose changed.
        return !k.body || (k.body->isActiveAndEnabled() && k.body->isKinematic == k.kinematic);
    }

    static Vec3 shapeSize(const Collider& c) {
        if (c.shape() == ColliderShape::Box) return static_cast<const BoxCollider&>(c).size;
        return {static_cast<const SphereCollider&>(c).radius, 0, 0};
    }

    // Reads one collider's pose into its slot. Returns whether the last reading still held and
    // was kept as it was.
    bool readCollider(uint32_t i) {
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
        k = ReadingKey{true,         c->isTrigger, rb && rb->isKinematic, o.poseVersion(),
                       readingEpoch, c->center,    shapeSize(*c),         rb};
        return false;
    }

    // ------------------------------------------------------------ shapes

    Vec3 centreOf(uint32_t i) const { return bodyHot[state[i].body].position + state[i].offset; }
    SphereShape sphereOf(uint32_t i) const { return {centreOf(i), state[i].radius}; }
    BoxShape boxOf(uint32_t i) const {
        const BoxState& b = boxes[i];
        return {centreOf(i), {b.axis[0], b.axis[1], b.axis[2]}, b.half};
    }

    Overlap narrow(uint32_t a, uint32_t b) const {
        bool sa = state[a].flags & kSphere, sb = state[b].flags & kSphere;
        if (sa && sb) {
            SphereShape first = sphereOf(a), second = sphereOf(b);
            bool coincide = (second.center - first.center).lengthSquared() <= 1e-12f;
            return physics::overlap(
                first, second, coincide ? fallbackNormal(pairKey(serials[a], serials[b])) : Vec3::right());
        }
        if (sa) return physics::overlap(sphereOf(a), boxOf(b));
        if (sb) return physics::overlap(boxOf(a), sphereOf(b));
        return physics::overlap(boxOf(a), boxOf(b));
    }

    bool boundsOverlap(uint32_t a, uint32_t b) const {
        const Aabb &p = bounds[a], &q = bounds[b];
        return p.lo.x <= q.hi.x && q.lo.x <= p.hi.x && p.lo.z <= q.hi.z && q.lo.z <= p.hi.z &&
               overlapInY(a, b);
    }

    // The grids compare footprints on the ground; height is checked apart.
    bool overlapInY(uint32_t a, uint32_t b) const {
        return bounds[a].lo.y <= bounds[b].hi.y && bounds[b].lo.y <= bounds[a].hi.y;
    }

    bool layersCollide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }

    // ------------------------------------------------------------ pairs

    void findPairs() {
        solverPairs.clear();
        contacts.clear();
        triggers.clear();
        stats.candidatePairs = 0;
        for (const SettledPair& p : settledPairs)
            if (settled[p.a] && settled[p.b]) {
                ++stats.candidatePairs;
                record(p.a, p.b, p.overlap);
            }
        movingGrid.forEachOverlappingPair([&](uint32_t a, uint32_t b) {
            if (overlapInY(a, b)) consider(a, b);
        });
        findMovingSettledPairs();
        for (uint32_t i : oversized)
            for (uint32_t j : activeSlots) {
                // Two large shapes meet once, from the older one's side.
                if (j == i || ((state[j].flags & kOversized) && j < i) || !boundsOverlap(i, j)) continue;
                consider(std::min(i, j), std::max(i, j));
            }
        sortPairs(contacts);
        sortPairs(triggers);
        stats.touchingPairs = contacts.size();
        stats.triggerPairs = triggers.size();
    }

    // Each moving footprint looks up the settled ones in the cells it covers. A pair sharing
    // several cells is taken only in the one holding the low corner of their common area.
    void findMovingSettledPairs() {
        if (settledCount == 0) return;
        movingGrid.forEachEntry([&](const HashGrid::Entry& m) {
            settledGrid.forEachEntryInCell(m.cx, m.cz, [&](const HashGrid::Entry& r) {
                if (!settled[r.slot]) return;
                if (m.minX > r.maxX || r.minX > m.maxX || m.minZ > r.maxZ || r.minZ > m.maxZ) return;
                if (std::max(m.x0, r.x0) != m.cx || std::max(m.z0, r.z0) != m.cz) return;
                if (overlapInY(m.slot, r.slot)) consider(std::min(m.slot, r.slot), std::max(m.slot, r.slot));
            });
        });
    }

    // Whether two colliders can affect each other at all, from their kinds, bodies and layers.
    bool mayInteract(uint32_t i, uint32_t j) const {
        const ColliderState& a = state[i];
        const ColliderState& b = state[j];
        uint8_t either = a.flags | b.flags;
        if (!(either & kBodied)) return false;                           // two static colliders
        if ((a.flags & kBodied) && a.body == b.body) return false;       // parts of one body
        if (!(either & kTrigger) && !(either & kDynamic)) return false;  // nothing to push, no one to tell
        return layersCollide(a.layer, b.layer);
    }

    void consider(uint32_t i, uint32_t j) {
        if (!mayInteract(i, j)) return;
        ++stats.candidatePairs;
        record(i, j, narrow(i, j));
    }

    void record(uint32_t i, uint32_t j, const Overlap& ov) {
        const ColliderState& a = state[i];
        const ColliderState& b = state[j];
        uint64_t key = pairKey(serials[i], serials[j]);
        if ((a.flags | b.flags) & kTrigger) {
            if (ov.depth > 0) triggers.push_back({key, i, j, ov.point});
            return;
        }
        bool spheres = (a.flags & b.flags & kSphere) != 0;
        solverPairs.push_back(
            {a.body, b.body, b.offset - a.offset, spheres ? a.radius + b.radius : -1.0f, i, j});
        if (ov.depth > -contactOffset) contacts.push_back({key, i, j, ov.point});
    }

    // Puts pairs in key order (by the older collider, then the newer). Many pairs among few slots
    // (a packed herd) take a counting sort on the older slot, then each collider's handful of
    // partners by insertion; a few pairs among many slots are cheaper to sort directly.
    void sortPairs(std::vector<TouchPair>& pairs) {
        if (pairs.size() < 2) return;
        if (pairs.size() * 16 < state.size()) {
            std::sort(pairs.begin(), pairs.end(),
                      [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; });
            return;
        }
        sortCounts.assign(state.size() + 1, 0);
        for (const TouchPair& t : pairs) ++sortCounts[t.a + 1];
        for (size_t i = 1; i < sortCounts.size(); ++i) sortCounts[i] += sortCounts[i - 1];
        sortScratch.resize(pairs.size());
        for (const TouchPair& t : pairs) sortScratch[sortCounts[t.a]++] = t;
        for (size_t first = 0; first < sortScratch.size();) {
            size_t last = first + 1;
            while (last < sortScratch.size() && sortScratch[last].a == sortScratch[first].a) ++last;
            sortByKey(sortScratch.data() + first, sortScratch.data() + last);
            first = last;
        }
        pairs.swap(sortScratch);
    }

    // ------------------------------------------------------------ push-apart

    void solve() {
        for (int it = 0; it < iterations; ++it)
            for (const SolverPair& p : solverPairs) solvePair(p);
    }

    void solvePair(const SolverPair& p) {
        BodyHot& ba = bodyHot[p.bodyA];
        BodyHot& bb = bodyHot[p.bodyB];
        float wa = ba.invMass, wb = bb.invMass, w = wa + wb;
        if (w <= 0) return;
        Vec3 normal;
        float depth;
        if (p.reach >= 0) {
            Vec3 d = bb.position - ba.position + p.rel;
            float dist2 = d.lengthSquared();
            if (dist2 >= p.reach * p.reach) return;
            float dist = std::sqrt(dist2);
            normal = dist > 1e-6f ? d / dist : fallbackNormal(pairKey(serials[p.a], serials[p.b]));
            depth = p.reach - dist;
        } else {
            Overlap ov = narrow(p.a, p.b);
            if (ov.depth <= 0) return;
            normal = ov.normal;
            depth = ov.depth;
        }
        // Each side moves by its share of the overlap: share_a = m_b / (m_a + m_b).
        Vec3 push = normal * (depth / w);
        ba.position -= push * wa;
        bb.position += push * wb;
    }

    void writeBack() {
        for (uint32_t b : readBodySlots) {
            GameObject* o = bodyObject[b];
            if (o && bodyHot[b].invMass > 0 && bodyHot[b].position != bodyStart[b])
                o->setPosition(bodyHot[b].position);
        }
    }

    // ------------------------------------------------------------ events

    ObjectRef bodyRef(uint32_t body) const {
        const GameObject* o = bodyObject[body];
        return body && o ? o->ref() : ObjectRef{};
    }

    Event makeEvent(EventKind kind, const TouchPair& t) const {
        Collider* a = colliders[t.a];
        Collider* b = colliders[t.b];
        uint32_t bodyA = state[t.a].body, bodyB = state[t.b].body;
        return Event{kind,           a,      b, a->gameObject().ref(), b->gameObject().ref(), bodyRef(bodyA),
                     bodyRef(bodyB), t.point};
    }

    // Walks the current pairs against the previous step's (both sorted by key): a pair that was
    // not there before has just begun.
    template <class F>
    static void diff(const std::vector<TouchPair>& current, std::vector<uint64_t>& previous, F&& onPair) {
        size_t p = 0;
        for (const TouchPair& t : current) {
            while (p < previous.size() && previous[p] < t.key) ++p;
            onPair(t, !(p < previous.size() && previous[p] == t.key));
        }
        previous.clear();
        for (const TouchPair& t : current) previous.push_back(t.key);
    }

    void gatherEvents() {
        events.clear();
        diff(contacts, prevContacts, [&](const TouchPair& t, bool began) {
            if (began && anyoneListens(t)) events.push_back(makeEvent(EventKind::ContactBegin, t));
        });
        diff(triggers, prevTriggers, [&](const TouchPair& t, bool began) {
            if (!anyoneListens(t)) return;
            if (began) events.push_back(makeEvent(EventKind::TriggerEnter, t));
            events.push_back(makeEvent(EventKind::TriggerStay, t));
        });
    }

    // Whether either side's collider object or body object has a contact or trigger callback;
    // a pair nobody hears (two pets of a packed herd) makes no event at all. The pair itself is
    // still remembered, so a listener added later does not hear a begin for an old contact.
    bool anyoneListens(const TouchPair& t) const {
        auto listens = [&](uint32_t slot) {
            const GameObject* body = bodyObject[state[slot].body];
            return colliders[slot]->gameObject().hasContactListeners() ||
                   (body && body->hasContactListeners());
        };
        return listens(t.a) || listens(t.b);
    }

    bool bothSidesAlive(size_t k) const {
        const Event& e = events[k];
        return e.a && e.b && e.objectA.alive() && e.objectB.alive();
    }

    void deliverEvents() {
        delivering = true;
        for (size_t k = 0; k < events.size(); ++k) {
            deliverSide(k, true);
            deliverSide(k, false);
        }
        delivering = false;
        events.clear();
    }

    // One side hears about the other on its collider's object and, when the body sits on another
    // object (a collider on a child), on the body's object too.
    void deliverSide(size_t k, bool sideA) {
        if (!bothSidesAlive(k)) return;
        ObjectRef self = sideA ? events[k].objectA : events[k].objectB;
        ObjectRef body = sideA ? events[k].bodyA : events[k].bodyB;
        deliverTo(k, self, sideA);
        if (!body.isNone() && !(body == self)) deliverTo(k, body, sideA);
    }

    void deliverTo(size_t k, const ObjectRef& target, bool sideA) {
        // Index loop, everything re-read per call: a callback may add components or remove
        // objects (a scene loaded at once), which clears the event's colliders.
        for (size_t c = 0;; ++c) {
            if (!bothSidesAlive(k)) return;
            GameObject* o = target.get();
            if (!o || !o->activeInHierarchy() || !o->hasContactListeners() || c >= o->components().size())
                return;
            Component& comp = *o->components()[c];
            // Only components that listen to contacts and triggers are called.
            if (!(comp.callbackMask() & kCbContacts) || !comp.isActiveAndEnabled()) continue;
            const Event& e = events[k];
            Collider& other = sideA ? *e.b : *e.a;
            switch (e.kind) {
                case EventKind::ContactBegin: {
                    const ObjectRef& otherBody = sideA ? e.bodyB : e.bodyA;
                    const ObjectRef& otherObject = sideA ? e.objectB : e.objectA;
                    Collision hit{otherBody.alive() ? otherBody : otherObject, otherObject, e.point};
                    comp.OnCollisionEnter(hit);
                    break;
                }
                case EventKind::TriggerEnter:
                    comp.OnTriggerEnter(other);
                    break;
                case EventKind::TriggerStay:
                    comp.OnTriggerStay(other);
                    break;
            }
        }
    }

    void forgetInEvents(const Collider* c) {
        for (Event& e : events) {
            if (e.a == c) e.a = nullptr;
            if (e.b == c) e.b = nullptr;
        }
    }

    // ------------------------------------------------------------ ray casts

    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers) {
        Vec3 dir = ray.direction.normalized();
        if (dir == Vec3::zero() || !(maxDistance >= 0) || !isFinite(ray.origin)) return std::nullopt;
        if (!snapshotUsable()) sync();
        if (activeCount == 0) return std::nullopt;
        if (++stamp == 0) {
            std::fill(visitStamp.begin(), visitStamp.end(), 0);
            stamp = 1;
        }
        Ray r{ray.origin, dir};
        float best = maxDistance;
        uint32_t bestSlot = kNone;
        // Geometry comes from the last reading of the transforms; flags and layers are read live,
        // so a collider switched off or moved to another layer this frame is judged as it is now.
        auto test = [&](uint32_t j) {
            if (visitStamp[j] == stamp) return;
            visitStamp[j] = stamp;
            const ColliderState& s = state[j];
            if (!(s.flags & kActive)) return;
            const Collider* c = colliders[j];
            if (!c || !c->isActiveAndEnabled() || (c->isTrigger && !hitTriggers)) return;
            if (!((layerMask >> (c->gameObject().layer() & 31)) & 1u)) return;
            float t;
            bool hit = (s.flags & kSphere) ? physics::raycast(r, sphereOf(j), best, t)
                                           : physics::raycast(r, boxOf(j), best, t);
            if (!hit || (bestSlot != kNone && t >= best)) return;
            best = t;
            bestSlot = j;
        };
        for (uint32_t j : oversized) test(j);
        if (!castThroughGrid(movingGrid, r, maxDistance, test, best, bestSlot) ||
            !castThroughGrid(settledGrid, r, maxDistance, test, best, bestSlot))
            return castEverything(r, test, best, bestSlot);
        return hitAt(r, best, bestSlot);
    }

    template <class Test>
    std::optional<RaycastHit> castEverything(const Ray& r, Test& test, const float& best,
                                             const uint32_t& bestSlot) {
        for (uint32_t j : activeSlots) test(j);
        return hitAt(r, best, bestSlot);
    }

    std::optional<RaycastHit> hitAt(const Ray& r, float best, uint32_t bestSlot) const {
        if (bestSlot == kNone) return std::nullopt;
        Collider* c = colliders[bestSlot];
        return RaycastHit{c->gameObject().ref(), c, r.at(best), best};
    }

    // Tests what the ray passes in one grid. Returns false, having tested nothing, when the ray
    // would walk more cells than there are colliders: testing every one is then cheaper.
    template <class Test>
    bool castThroughGrid(const HashGrid& grid, const Ray& r, float maxDistance, Test& test, const float& best,
                         const uint32_t& bestSlot) {
        if (grid.empty()) return true;
        // Clip the ray to the x-z bounds of everything in the grid.
        float t0 = 0, t1 = maxDistance;
        const float lo[2] = {grid.minX(), grid.minZ()}, hi[2] = {grid.maxX(), grid.maxZ()};
        const float o[2] = {r.origin.x, r.origin.z}, d[2] = {r.direction.x, r.direction.z};
        for (int k = 0; k < 2; ++k) {
            if (std::fabs(d[k]) < 1e-12f) {
                if (o[k] < lo[k] || o[k] > hi[k]) return true;
                continue;
            }
            float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return true;
        }
        // A long ray over a sparse field would walk more cells than there are colliders.
        float across = std::fabs(d[0]) + std::fabs(d[1]);
        float cells = across < 1e-12f ? 1.0f : (t1 - t0) * across / grid.cellSize() + 2;
        if (!(cells < static_cast<float>(activeCount) + 16)) return false;
        grid.walkRay(o[0], o[1], d[0], d[1], t0, t1, [&](int32_t cx, int32_t cz, float tExit) {
            grid.forEachInCell(cx, cz, test);
            // A hit nearer than the cell's far edge cannot be beaten by any later cell.
            return bestSlot == kNone || best > tExit;
        });
        return true;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(new Impl(world)) {}
PhysicsWorld::~PhysicsWorld() { delete impl_; }

void PhysicsWorld::step(float dt) {
    (void)dt;  // the step resolves overlaps; it has no velocities to integrate
    Impl& m = *impl_;
    m.sync();
    m.stats.activeColliders = m.activeCount;
    m.stats.gridEntries = m.movingGrid.entryCount() + m.settledGrid.entryCount();
    m.stats.settledColliders = m.settledCount;
    m.stats.oversized = m.oversized.size();
    m.findPairs();
    m.solve();
    m.writeBack();
    // Bodies moved and the frame goes on: the next ray cast reads the transforms again.
    m.snapshotFresh = false;
    m.gatherEvents();
    m.deliverEvents();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) const {
    return impl_->raycast(ray, maxDistance, layerMask, hitTriggers);
}

void PhysicsWorld::syncTransforms() { impl_->sync(); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t* m = impl_->layerMatrix;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    // Settled pairs were chosen under the old matrix.
    impl_->settledStale = true;
    impl_->snapshotFresh = false;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::setCellSize(float size) {
    impl_->movingGrid.setCellSize(size);
    impl_->settledGrid.setCellSize(size);
    impl_->voidReadings();
}

void PhysicsWorld::setSolverIterations(int iterations) { impl_->iterations = std::max(0, iterations); }

void PhysicsWorld::setContactOffset(float offset) {
    if (offset >= 0 && std::isfinite(offset)) impl_->contactOffset = offset;
    impl_->voidReadings();
}

void PhysicsWorld::addCollider(Collider& c) {
    Impl& m = *impl_;
    c.physicsSlot = static_cast<int>(m.colliders.size());
    m.colliders.push_back(&c);
    m.colliderLive.push_back(c.gameObject().activeInHierarchy() ? 1 : 0);
    m.liveCollidersStale = true;
    m.serials.push_back(m.nextSerial++);
    ++m.registryVersion;
}

void PhysicsWorld::setColliderActive(Collider& c, bool active) {
    Impl& m = *impl_;
    int slot = c.physicsSlot;
    if (slot < 0 || slot >= static_cast<int>(m.colliders.size()) || m.colliders[slot] != &c) return;
    m.colliderLive[size_t(slot)] = active ? 1 : 0;
    m.liveCollidersStale = true;
    m.snapshotFresh = false;
}

void PhysicsWorld::setBodyActive(Rigidbody& b, bool active) {
    Impl& m = *impl_;
    int slot = b.physicsSlot;
    if (slot < 0 || slot >= static_cast<int>(m.bodies.size()) || m.bodies[slot] != &b) return;
    m.bodyLive[size_t(slot)] = active ? 1 : 0;
    m.liveBodiesStale = true;
    m.snapshotFresh = false;
    // Colliders under the body find their body again.
    b.gameObject().markPoseChanged();
}

void PhysicsWorld::removeCollider(Collider& c) {
    Impl& m = *impl_;
    int slot = c.physicsSlot;
    if (slot < 0 || slot >= static_cast<int>(m.colliders.size()) || m.colliders[slot] != &c) return;
    m.colliders[slot] = nullptr;
    ++m.deadColliders;
    m.liveCollidersStale = true;
    c.physicsSlot = -1;
    ++m.registryVersion;
    if (m.delivering) m.forgetInEvents(&c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
    Impl& m = *impl_;
    b.physicsSlot = static_cast<int>(m.bodies.size());
    m.bodies.push_back(&b);
    m.bodyLive.push_back(b.gameObject().activeInHierarchy() ? 1 : 0);
    m.liveBodiesStale = true;
    b.gameObject().markPoseChanged();
    ObjectRef r = b.gameObject().ref();
    if (r.index() >= m.bodyByObject.size()) m.bodyByObject.resize(r.index() + 1);
    BodyLink& link = m.bodyByObject[r.index()];
    if (link.count == 0 || link.generation != r.generation()) {
        link = {r.generation(), 1, &b};
    } else {
        ++link.count;
        if (!link.body) link.body = &b;
    }
    ++m.registryVersion;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    Impl& m = *impl_;
    int slot = b.physicsSlot;
    if (slot < 0 || slot >= static_cast<int>(m.bodies.size()) || m.bodies[slot] != &b) return;
    m.bodies[slot] = nullptr;
    ++m.deadBodies;
    m.liveBodiesStale = true;
    b.physicsSlot = -1;
    ++m.registryVersion;
    b.gameObject().markPoseChanged();
    BodyLink* link = m.linkOf(b.gameObject());
    if (!link) return;
    --link->count;
    if (link->body != &b) return;
    link->body = nullptr;
    if (link->count == 0) return;
    // Another body on the same object takes over.
    for (Rigidbody* other : m.bodies)
        if (other && &other->gameObject() == &b.gameObject()) {
            link->body = other;
            break;
        }
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size() - impl_->deadColliders; }
const PhysicsStats& PhysicsWorld::stats() const { return impl_->stats; }

}  // namespace hr
