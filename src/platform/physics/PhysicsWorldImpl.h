#pragma once
// The inside of PhysicsWorld, shared by the files that make up a step. Only the physics sources
// include it. Each job keeps to its own file:
//   PhysicsWorld.cpp    the registry of colliders and bodies, settings, and the step itself
//   PhysicsReading.cpp  reading the poses from the transforms, reusing a reading while it holds
//   PhysicsSettled.cpp  the settled grid of colliders that stopped changing, and its rebuild
//   PhysicsPairs.cpp    finding the pairs of a step and pushing bodies apart
//   PhysicsWide.cpp     the footprints wider than a cell that are not settled, and their pairs
//   PhysicsEvents.cpp   contact and trigger callbacks, gathered during the step, handed out after
//   PhysicsRays.cpp     ray casts against the last reading
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/WorkerPool.h"
#include "platform/core/World.h"
#include "platform/physics/CornerGrid.h"
#include "platform/physics/HashGrid.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shapes.h"

namespace hr {
namespace physics {

// A shape covering more cells than this (a ground plate, a long fence) is kept out of the grid
// and tested against every collider instead; there are only ever a few of them.
constexpr uint32_t kMaxCellsPerCollider = 64;
// Readings in a row with nothing changed before a collider counts as settled.
constexpr uint8_t kSettleReadings = 8;
// Bodies overlapping by less than this are not pushed: a packed herd then comes to rest (and
// settles) instead of trembling for hundreds of steps at sub-millimetre overlaps, each push
// undoing a neighbour's. A millimetre, far below anything drawn (a pet is 0.56 across): a herd
// standing packed settles in fewer steps than with a tenth of one, and its steps cost less.
constexpr float kRestingOverlap = 1e-3f;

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
    Vec3 scale;                 // the object's world scale
    Rigidbody* body = nullptr;  // the body found then
    uint64_t registry = 0;      // the registry's version then: while it holds, that body exists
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

// What the pair search reads of a collider of the corner grid, kept in the grid's filed order:
// the grid hands out neighbours, whose slots are scattered, and the search then reads these
// side by side instead of the per-slot lists.
struct FiledCollider {
    Vec3 centre;  // its body's position plus its offset, as centreOf gives it
    float radius;
    Vec3 offset;
    uint32_t body;
    uint32_t slot;
    uint32_t serial;
    uint8_t flags, layer, heard;
};

// A solid pair with a dynamic side, as the push-apart passes need it.
struct SolverPair {
    uint32_t bodyA, bodyB;
    Vec3 rel;       // b's offset minus a's: centre b - centre a = position b - position a + rel
    float reach;    // sum of the radii for two spheres; negative when a box takes part
    uint32_t a, b;  // collider slots
};

// The push-apart pairs of a step, in an order that leaves every bit as the pairs' own order does.
// Two pairs that move no body in common can be swapped without changing a thing (the static
// world's position stays zero whatever is pushed against it), so each pair gets a wave, one
// after the latest wave of an earlier pair that moves one of its bodies. Taken wave by wave,
// each pair finds its bodies just as the pairs' own order leaves them, and the pairs of one wave
// are independent: they are pushed four at a time and the processor overlaps them, instead of
// waiting on each pair's square root and division before the next pair of the same pet.
struct PushWaves {
    std::vector<const SolverPair*> order;  // the pairs wave by wave, those of spheres in fours
    // Where each wave's pairs of two spheres and then its pairs with a box begin in `order`; one
    // more entry closes the last wave.
    std::vector<uint32_t> start;
    std::vector<uint32_t> cursor;    // where each group's next pair goes while they are listed
    std::vector<uint32_t> group;     // per pair of the buffers, in their order: its wave's list
    std::vector<uint32_t> lastWave;  // per body, while the waves are worked out
    // The settled pairs (pairBuffers[0]) when they wait out the first pass: those the second
    // takes, in their order.
    std::vector<const SolverPair*> settledTaken;
};

// A touching or overlapping pair; the key orders pairs by the colliders' age.
struct TouchPair {
    uint64_t key;
    uint32_t a, b;
    Vec3 point;
};

// Keys of a job's touching pairs that nobody hears. Every candidate's key is written and kept or
// not by adding 0 or 1: whether two pets of a packed herd touch is a coin toss, which a branch
// would guess wrong about a third of the time.
class KeyList {
public:
    void clear() { count_ = 0; }
    void push(uint64_t key) { keepIf(key, true); }
    void keepIf(uint64_t key, bool keep) {
        if (count_ == keys_.size()) keys_.resize(std::max<size_t>(256, 2 * keys_.size()));
        keys_[count_] = key;
        count_ += keep ? 1 : 0;
    }
    const uint64_t* begin() const { return keys_.data(); }
    const uint64_t* end() const { return keys_.data() + count_; }
    size_t size() const { return count_; }

private:
    std::vector<uint64_t> keys_;  // the first count_ are kept
    uint32_t count_ = 0;          // not a size_t, which could alias the keys (see PairBuffer)
};

// What one job of the pair search found. Each on its own cache lines: jobs on different threads
// grow their buffers side by side.
struct alignas(64) PairBuffer {
    std::vector<SolverPair> solver;
    std::vector<TouchPair> contacts, triggers;  // heard contacts; overlapping trigger pairs
    KeyList unheard;                            // keys of contacts nobody hears
    // Counts of a job's own, in 32 bits: a size_t count could be the same memory as a stored key
    // for all the compiler knows, and would be read back from memory after every key.
    uint32_t candidates = 0;
    void clear() {
        solver.clear();
        contacts.clear();
        triggers.clear();
        unheard.clear();
        candidates = 0;
    }
};

// A settled collider that a waiting piece of scenery overlaps, and their overlap once it was
// needed: it holds while both stay as they are.
struct WaitingPartner {
    uint32_t slot = 0;
    bool measured = false;
    Overlap overlap;
};

// Where a waiting piece's partners sit in WideMovers::partners.
struct WaitingLookUp {
    uint64_t epoch = 0;  // WideMovers::partnerEpoch when they were found or last kept
    uint32_t first = 0, count = 0;
};

// The wide movers of the last reading, told apart: those without a body that did not change in
// the reading are scenery waiting for the settled grid to take it in, the others move (leaders).
// What the waiting ones meet is kept from reading to reading while none of them changes.
struct WideMovers {
    uint64_t reading = 0;                                   // readings so far
    uint64_t settledBuild = 1;                              // rebuilds of the settled grid so far
    std::vector<uint32_t> moving, waiting, waitingScratch;  // in slot order
    HashGrid waitingGrid;       // the waiting ones, filed as the moving grid files them
    uint64_t waitingBuild = 0;  // settledBuild when waitingGrid was filed
    size_t waitingEntries = 0;
    size_t entries = 0;      // cells all wide movers cover: the moving grid's entries
    bool gridFiled = false;  // whether the moving grid holds this reading's wide movers
    // Changes when the partners are packed, which keeps those of the pieces still waiting as they
    // were, and when the settled grid is rebuilt, which voids all.
    uint64_t partnerEpoch = 1;
    std::vector<WaitingLookUp> lookUps;  // per slot
    std::vector<WaitingPartner> partners, partnersScratch;
    std::vector<HashGrid::PairPlace> pairs;
    // The settled colliders each oversized one overlapped at reading oversizedRead, by its place
    // in oversizedSlots; they hold while those are the oversized ones and none of them changed.
    std::vector<uint32_t> oversizedSlots, oversizedFirst, oversizedPartners, hits;
    uint64_t oversizedRead = 0, oversizedBuild = 0;
};

// From this many colliders in the corner grid on, the pair search lists them in the grid's order
// first (listFiled); fewer stay in the first-level cache and are read where they are.
constexpr size_t kListFiledFrom = 1500;

// Fewer push-apart pairs than this are taken in the order found, without waves.
constexpr size_t kWavesFrom = 512;

// Corner-grid cells per job of the pair search, and colliders per job of a reading.
constexpr size_t kCellsPerJob = 256;
constexpr size_t kCollidersPerJob = 512;
// Moving-settled look-ups per job of the pair search.
constexpr size_t kLookupsPerJob = 512;
// Fewer active colliders than this are handled on the calling thread alone: handing the work out
// hands the colliders' cache lines between cores, which costs more than it saves. With the pair
// search and push-apart as they are now, three workers took 1.05-1.1x the time of one thread for
// a match frame with 3000 packed pets (about 3250 colliders), 1.0-1.1x for a step of 8000 packed
// circles, and 0.67x for one of 20000.
constexpr size_t kThreadsFrom = 10000;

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

inline uint64_t pairKey(uint32_t older, uint32_t newer) { return (uint64_t(older) << 32) | newer; }

// Coincident centres (two pets spawned on one spot) have no direction: pick one on the ground
// that depends only on the pair, so a seeded match stays reproducible.
inline Vec3 fallbackNormal(uint64_t key) {
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    float angle = static_cast<float>(h & 0xFFFF) * (2.0f * kPi / 65536.0f);
    return {std::cos(angle), 0, std::sin(angle)};
}

inline bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace physics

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
    std::vector<uint32_t> bodyReadStamp;  // per body: the reading that read it last
    uint32_t bodyStamp = 0;
    std::vector<physics::BodyLink> bodyByObject;
    uint64_t registryVersion = 0;
    uint32_t layerMatrix[32];

    // Colliders that have not changed for a few readings (scenery, idle triggers) sit in the
    // settled grid with their pairs worked out once; everything else is filed afresh every step,
    // in the corner grid when it is narrower than a cell (pets), else in the moving grid. A
    // settled collider that changes simply leaves: its entries are skipped until the settled grid
    // is next rebuilt.
    physics::CornerGrid smallGrid;
    physics::HashGrid movingGrid;
    physics::HashGrid settledGrid;
    std::vector<uint32_t> smallMovers, wideMovers;  // slots filed this step, in slot order
    std::vector<physics::FiledCollider> filed;      // the corner grid's colliders, in its filed order
    physics::WideMovers wide;
    std::vector<physics::SettledPair> settledPairs;
    std::vector<uint32_t> settledSlots;   // taken in at the last rebuild, in slot order
    std::vector<uint8_t> settled;         // per slot: 1 while in the settled grid
    std::vector<uint8_t> unchangedReads;  // per slot: readings in a row that reused the last one
    size_t settledCount = 0;
    size_t settledLeft = 0;  // members that changed since the last rebuild
    // Readings of colliders that were ready to settle but waited for a rebuild, since the last
    // rebuild or the last member that left.
    size_t settledWaited = 0;
    bool settledStale = true;
    // The pairs among settled colliders, as the step records them (pairBuffers[0]), depend only
    // on the members' readings, body slots and listeners: they are kept from step to step until
    // one of those changes.
    bool settledBufferValid = false;
    // Whether every pair of pairBuffers[0] leaves its bodies as they were read this step (the
    // usual case: settled colliders stand still and only rest on each other).
    bool settledPairsRest = false;
    std::atomic<bool> settledHeardChanged{false};
    int iterations = 2;
    float contactOffset = 0.01f;
    // Changes that void every reading at once: cell size, contact offset.
    uint64_t readingEpoch = 1;

    // --- the poses as last read, per collider slot
    std::vector<physics::ColliderState> state;
    std::vector<physics::BoxState> boxes;
    std::vector<physics::Aabb> bounds;
    std::vector<physics::ReadingKey> readings;
    std::vector<physics::BodyHot> bodyHot;
    std::vector<Vec3> bodyStart;
    std::vector<GameObject*> bodyObject;
    std::vector<uint8_t> bodyKeepsHeight;  // the body's freezePositionY as read this step
    std::vector<uint32_t> oversized;
    std::vector<uint32_t> activeSlots;
    std::vector<uint8_t> readResults;  // per live collider of the reading: 1 when it was reused
    // What one job of a shared reading took in and filed, of its run of live colliders in order.
    struct alignas(64) ReadingShare {
        std::vector<uint32_t> active, oversized, small, wide;
        std::vector<float> widths;  // those asked about in the corner grid
        size_t newlySettled = 0, left = 0;
        bool later = false;  // some of its colliders are read after the jobs
    };
    std::vector<ReadingShare> readingShares;
    size_t activeCount = 0;
    bool snapshotFresh = false;
    uint64_t snapshotFrame = 0;
    uint64_t snapshotVersion = 0;

    // --- pairs of the current step and the one before. Contacts that someone hears (a side
    // with a contact or trigger callback) are kept with their point, sorted, and compared with
    // the last step's; the many nobody hears (pets of a packed herd) are only counted and
    // remembered by key, in case a listener joins one of them later.
    std::vector<physics::PairBuffer> pairBuffers;
    size_t usedBuffers = 0;
    physics::PushWaves waves;
    std::vector<physics::TouchPair> contacts, triggers, sortScratch;
    std::vector<uint64_t> unheardContacts, prevUnheard;
    bool prevUnheardSorted = false;
    std::vector<uint32_t> sortCounts;
    std::vector<uint64_t> prevContacts, prevTriggers;
    // Per slot, for this step and the last: whether the collider's object or its body's object
    // has a contact or trigger callback.
    std::vector<uint8_t> heard, heardBefore;

    std::vector<physics::Event> events;
    bool delivering = false;
    // The objects of the event being handed out, as last looked up (see bothSidesAlive).
    struct SidesFound {
        size_t event = SIZE_MAX;
        uint64_t freed = 0;
        GameObject* a = nullptr;
        GameObject* b = nullptr;
    } sides;

    std::vector<uint32_t> visitStamp;
    uint32_t stamp = 0;
    std::vector<uint32_t> compactScratch;

    PhysicsStats stats;

    // Worker threads, started the first time a step has enough colliders to share out.
    int workerThreads = WorkerPool::suggestedThreads(3);
    size_t threadsFrom = physics::kThreadsFrom;
    std::unique_ptr<WorkerPool> workers;
    WorkerPool serialPool;  // no threads: small worlds run every job on the caller
    WorkerPool& workersFor(size_t colliders) {
        if (workerThreads <= 0 || colliders < threadsFrom) return serialPool;
        if (!workers) workers = std::make_unique<WorkerPool>(workerThreads);
        return *workers;
    }

    // Each file's part: first what the other files call, then the helpers called only inside that
    // file. Those are declared inline so the compiler can fold them into the per-collider, per-pair
    // and per-event loops that call them; a call from another file does not build.

    // PhysicsWorld.cpp: the registry.
    void voidReadings();
    void fitSlots();
    void compact();
    void retire(uint32_t i);
    void refreshLiveLists();

    // The link of this object (not of an older one in the same slot), when it has bodies.
    physics::BodyLink* linkOf(const GameObject& o) {
        ObjectRef r = o.ref();
        if (r.index() >= bodyByObject.size()) return nullptr;
        physics::BodyLink& link = bodyByObject[r.index()];
        return link.count > 0 && link.generation == r.generation() ? &link : nullptr;
    }

    // PhysicsReading.cpp: reading the transforms.
    void sync();
    inline void beginBodies();
    inline void readBody(uint32_t b);
    inline bool fillBody(uint32_t b);
    inline void readUnreadBodies();
    inline void readBodiesShared(WorkerPool& pool);
    inline void readColliders();
    inline bool readAndTakeInShared(WorkerPool& pool, size_t& newlySettled);
    inline void takeInShare(size_t from, size_t to, ReadingShare& share);
    inline size_t takeIn(uint32_t i, bool reused);
    inline size_t countReading(uint32_t i, bool reused, size_t& left);
    inline bool countKeptReading(uint32_t i, bool reused);
    inline bool settlesNow(uint32_t i) const;
    inline void fileMovers();
    inline void fileSharedMovers();
    void readCollidersShared(WorkerPool& pool);
    inline bool readCollider(uint32_t i);
    inline uint8_t readAndListen(uint32_t i);
    inline bool readMovedSphere(uint32_t i, const Collider& c, GameObject& o, uint32_t poseVersion);
    inline bool readingHolds(const physics::ReadingKey& k, const Collider& c, const GameObject& o,
                             const physics::ColliderState& s, uint32_t poseVersion) const;
    inline Rigidbody* findBody(GameObject& o);

    bool snapshotUsable() const {
        return snapshotFresh && snapshotFrame == world.time().frameCount &&
               snapshotVersion == registryVersion;
    }

    // Whether the collider's object or its body's object has a contact or trigger callback.
    inline bool listensNow(uint32_t slot) const;

    // PhysicsSettled.cpp: the settled set.
    bool settledNeedsRebuild(size_t newlySettled);
    void rebuildSettled();

    // Called for every collider whose reading changed.
    void leaveSettled(uint32_t i) {
        if (!settled[i]) return;
        settled[i] = 0;
        countLeft(1);
    }
    // Members that left, by leaveSettled or as the reading jobs counted them.
    void countLeft(size_t left) {
        if (left == 0) return;
        settledCount -= left;
        settledLeft += left;
        settledWaited = 0;  // a field still shifting: its newcomers may well leave again soon
        settledBufferValid = false;
    }

    // PhysicsPairs.cpp: pairs and push-apart.
    void findPairs();
    void recordSettledPairs(physics::PairBuffer& out);
    void solve();
    void writeBack();
    inline void writeBody(uint32_t b);
    inline bool lookUpFromSettled() const;
    inline size_t movingSettledLookups() const;
    inline void findMovingSettledPairs(size_t from, size_t to, physics::PairBuffer& out);
    inline void findWidePairs(physics::PairBuffer& out);
    inline void consider(uint32_t i, uint32_t j, physics::PairBuffer& out);
    inline physics::FiledCollider filedOf(uint32_t i) const;
    inline void listFiled();
    template <class Side>
    inline void considerSpheres(const Side& a, const Side& b, float touchWithin, physics::PairBuffer& out);
    inline void record(uint32_t i, uint32_t j, const physics::Overlap& ov, physics::PairBuffer& out);
    inline void sortPairs(std::vector<physics::TouchPair>& pairs, size_t sortedHead);
    inline void solvePair(const physics::SolverPair& p);
    inline bool pushesNothing(const physics::SolverPair& p) const;
    inline bool sphereRests(const physics::SolverPair& p, const physics::BodyHot& a,
                            const physics::BodyHot& b) const;
    inline void listTakenSettledPairs();
    void scheduleWaves(size_t firstBuffer, size_t total);
    inline void clearLastWaves(size_t firstBuffer, size_t total);
    inline void pushFourSpheres(const physics::SolverPair* const* pairs);

    // For the wide movers' own file, which finds some of the pairs.
    void considerPair(uint32_t i, uint32_t j, physics::PairBuffer& out);
    void recordPair(uint32_t i, uint32_t j, const physics::Overlap& ov, physics::PairBuffer& out);

    // PhysicsWide.cpp: the wide movers.
    void fileWideMovers();
    const physics::HashGrid& wideGrid();
    void findWideWidePairs(physics::PairBuffer& out);
    void findWideSettledPairs(physics::PairBuffer& out);
    void findOversizedPairs(physics::PairBuffer& out);
    inline bool oversizedPartnersHold();
    inline void findOversizedPartners();
    inline bool waitingNow(uint32_t i) const;
    inline void fileWaiting();
    inline void packPartners();
    inline void meetSettled(uint32_t m, physics::PairBuffer& out);
    inline void meetSettledWhileWaiting(uint32_t m, physics::PairBuffer& out);

    // PhysicsEvents.cpp: contact and trigger callbacks.
    void gatherEvents();
    void deliverEvents();
    void forgetInEvents(const Collider* c);
    inline ObjectRef bodyRef(uint32_t body) const;
    inline physics::Event makeEvent(physics::EventKind kind, const physics::TouchPair& t) const;
    inline bool anyoneListens(const physics::TouchPair& t) const;
    inline bool heardLastStep(const physics::TouchPair& t);
    inline bool bothSidesAlive(size_t k);
    inline void deliverSide(size_t k, bool sideA);
    void deliverTo(size_t k, const ObjectRef& target, bool sideA, GameObject* o);
    inline GameObject* listeningTarget(size_t k, const ObjectRef& target);

    // PhysicsRays.cpp: ray casts.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers);
    inline std::optional<RaycastHit> hitAt(const Ray& r, float best, uint32_t bestSlot) const;
    template <class Test>
    std::optional<RaycastHit> castEverything(const Ray& r, Test& test, const float& best,
                                             const uint32_t& bestSlot);
    template <class Grid, class Test>
    bool castThroughGrid(const Grid& grid, const Ray& r, float maxDistance, Test& test, const float& best,
                         const uint32_t& bestSlot);

    // The shapes of the last reading, used by every stage of the step, so they stay inline.
    Vec3 centreOf(uint32_t i) const { return bodyHot[state[i].body].position + state[i].offset; }
    physics::SphereShape sphereOf(uint32_t i) const { return {centreOf(i), state[i].radius}; }
    physics::BoxShape boxOf(uint32_t i) const {
        const physics::BoxState& b = boxes[i];
        return {centreOf(i), {b.axis[0], b.axis[1], b.axis[2]}, b.half};
    }

    // Whether collider i sits on a body that keeps its height (read this step).
    bool keepsHeight(uint32_t i) const { return bodyKeepsHeight[state[i].body] != 0; }
    physics::Overlap narrow(uint32_t a, uint32_t b) const {
        bool sa = state[a].flags & physics::kSphere, sb = state[b].flags & physics::kSphere;
        if (sa && sb) {
            physics::SphereShape first = sphereOf(a), second = sphereOf(b);
            bool coincide = (second.center - first.center).lengthSquared() <= 1e-12f;
            return physics::overlap(
                first, second,
                coincide ? physics::fallbackNormal(physics::pairKey(serials[a], serials[b])) : Vec3::right());
        }
        if (sa) return physics::overlap(sphereOf(a), boxOf(b), keepsHeight(a));
        if (sb) return physics::overlap(boxOf(a), sphereOf(b), keepsHeight(b));
        return physics::overlap(boxOf(a), boxOf(b));
    }

    bool boundsOverlap(uint32_t a, uint32_t b) const {
        const physics::Aabb &p = bounds[a], &q = bounds[b];
        return p.lo.x <= q.hi.x && q.lo.x <= p.hi.x && p.lo.z <= q.hi.z && q.lo.z <= p.hi.z &&
               overlapInY(a, b);
    }

    // The grids compare footprints on the ground; height is checked apart.
    bool overlapInY(uint32_t a, uint32_t b) const {
        return bounds[a].lo.y <= bounds[b].hi.y && bounds[b].lo.y <= bounds[a].hi.y;
    }

    bool layersCollide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }

    // Whether two colliders can affect each other at all, from their kinds, bodies and layers.
    bool mayInteract(uint32_t i, uint32_t j) const {
        const physics::ColliderState& a = state[i];
        const physics::ColliderState& b = state[j];
        return mayInteract(a.flags, a.body, a.layer, b.flags, b.body, b.layer);
    }
    bool mayInteract(uint8_t flagsA, uint32_t bodyA, uint8_t layerA, uint8_t flagsB, uint32_t bodyB,
                     uint8_t layerB) const {
        uint8_t either = flagsA | flagsB;
        if (!(either & physics::kBodied)) return false;                   // two static colliders
        if ((flagsA & physics::kBodied) && bodyA == bodyB) return false;  // parts of one body
        if (!(either & physics::kTrigger) && !(either & physics::kDynamic))
            return false;  // nothing to push, no one to tell
        return layersCollide(layerA, layerB);
    }
};

}  // namespace hr
