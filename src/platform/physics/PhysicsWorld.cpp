#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

namespace {

template <class V>
void keepSlots(V& v, const std::vector<uint32_t>& kept) {
    for (size_t k = 0; k < kept.size(); ++k) v[k] = v[kept[k]];
    v.resize(kept.size());
}

template <class T>
void listLive(const std::vector<T*>& slots, const std::vector<uint8_t>& live, std::vector<uint32_t>& out) {
    out.clear();
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (live[i] && slots[i]) out.push_back(i);
}

}  // namespace

// A setting every reading depends on changed (cell size, contact offset).
void PhysicsWorld::Impl::voidReadings() {
    ++readingEpoch;
    settledStale = true;
    snapshotFresh = false;
}

// Every per-slot array covers every registered slot.
void PhysicsWorld::Impl::fitSlots() {
    size_t n = colliders.size();
    state.resize(n);
    boxes.resize(n);
    bounds.resize(n);
    readings.resize(n);
    settled.resize(n, 0);
    unchangedReads.resize(n, 0);
    visitStamp.resize(n, 0);
    heard.resize(n, 0);
    heardBefore.resize(n, 0);
}

void PhysicsWorld::Impl::compact() {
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
        keepSlots(heard, kept);
        keepSlots(heardBefore, kept);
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
        // Every body slot may now hold another body, and settled pairs name bodies by slot.
        settledBufferValid = false;
        std::fill(bodyHot.begin(), bodyHot.end(), BodyHot{});
        std::fill(bodyObject.begin(), bodyObject.end(), nullptr);
        std::fill(bodyKeepsHeight.begin(), bodyKeepsHeight.end(), uint8_t(0));
        readBodySlots.clear();
    }
}

// A collider that is no longer read: nothing of its last reading is used again.
void PhysicsWorld::Impl::retire(uint32_t i) {
    if (i >= state.size()) return;
    state[i].flags = 0;
    heard[i] = 0;
    readings[i].valid = false;
    unchangedReads[i] = 0;
    leaveSettled(i);
}

void PhysicsWorld::Impl::refreshLiveLists() {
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

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(new Impl(world)) {}
PhysicsWorld::~PhysicsWorld() { delete impl_; }

void PhysicsWorld::step(float dt) {
    (void)dt;  // the step resolves overlaps; it has no velocities to integrate
    Impl& m = *impl_;
    m.sync();
    m.stats.activeColliders = m.activeCount;
    m.stats.gridEntries = m.smallGrid.entryCount() + m.wide.entries + m.settledGrid.entryCount();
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
    impl_->smallGrid.setCellSize(size);
    impl_->movingGrid.setCellSize(size);
    impl_->settledGrid.setCellSize(size);
    impl_->voidReadings();
}

void PhysicsWorld::setSolverIterations(int iterations) { impl_->iterations = std::max(0, iterations); }

void PhysicsWorld::setWorkerThreads(int threads) {
    impl_->workerThreads = std::max(0, threads);
    impl_->workers.reset();
}

int PhysicsWorld::workerThreads() const { return impl_->workerThreads; }

void PhysicsWorld::setWorkerThreadsFrom(size_t colliders) { impl_->threadsFrom = colliders; }

size_t PhysicsWorld::workerThreadsFrom() const { return impl_->threadsFrom; }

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
