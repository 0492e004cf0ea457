#include "platform/core/World.h"

#include <algorithm>
#include <bit>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/MemoryStore.h"

namespace hr {

ObjectSlots::ObjectSlots(World& world) : world_(&world) {}
ObjectSlots::~ObjectSlots() = default;

World::World(uint64_t seed)
    : random_(seed),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      render_(std::make_unique<RenderWorld>(*this)),
      fallbackStore_(std::make_unique<MemoryStore>()) {
    services_.store = fallbackStore_.get();
    objects_.slots_.reserve(1024);
}

World::~World() {
    // Tear down without callbacks into game code: components may reference each other.
    for (auto& slot : objects_.slots_)
        if (slot.object)
            for (auto& c : slot.object->components_) c->onDetach();
    objects_.slots_.clear();
}

GameObject* World::placeholder() {
    static GameObject inert(nullptr, 0, 0);
    return &inert;
}

void World::setStore(KeyValueStore* store) { services_.store = store ? store : fallbackStore_.get(); }

// ---------------------------------------------------------------- objects

GameObject& World::allocate(std::string name) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.slots_.size());
        objects_.slots_.emplace_back();
    }
    Slot& slot = objects_.slots_[index];
    slot.object.reset(new GameObject(this, index, slot.generation));
    GameObject& obj = *slot.object;
    obj.serial_ = nextSerial_++;
    obj.name_ = std::move(name);
    ++liveObjects_;
    return obj;
}

GameObject& World::create(std::string name, ObjectRef parent) {
    GameObject& obj = allocate(std::move(name));
    if (GameObject* p = parent.get()) {
        obj.isTemplate_ = p->isTemplate_;
        obj.parent_ = p;
        p->children_.push_back(obj.ref());
        p->hasChildren_ = true;
        obj.activeInHierarchy_ = p->activeInHierarchy_;
        obj.refreshPlainRoot();
    }
    if (!obj.isTemplate_) {
        byName_[obj.name_].push_back(obj.index_);
    } else {
        --liveObjects_;
    }
    return obj;
}

GameObject& World::createTemplate(std::string name) {
    GameObject& obj = allocate(std::move(name));
    obj.isTemplate_ = true;
    --liveObjects_;
    return obj;
}

void World::copyTree(GameObject& original, ObjectRef newParent, RefRemapScope::Map& map,
                     std::vector<std::pair<GameObject*, GameObject*>>& pairs) {
    GameObject& copy = allocate(original.name_);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    if (GameObject* p = newParent.get()) {
        copy.parent_ = p;
        p->children_.push_back(copy.ref());
        p->hasChildren_ = true;
    }
    copy.refreshPlainRoot();
    map.add(original.ref(), copy.ref());
    pairs.emplace_back(&original, &copy);
    // Only the copies gain children here, so the original's list stays as it is.
    for (size_t k = 0; k < original.children_.size(); ++k)
        if (GameObject* child = original.children_[k].get()) copyTree(*child, copy.ref(), map, pairs);
}

ObjectRef World::instantiate(ObjectRef originalRef, const Vec3& position, const Quat& rotation,
                             ObjectRef parent) {
    GameObject* original = originalRef.get();
    if (!original) return {};
    // The world's lists, kept between copies so that filling a pool does not allocate them for
    // every pet; nothing below starts another copy before these are done with, but one that
    // did would get lists of its own.
    CopyLists own;
    CopyLists& lists = copyListsInUse_ ? own : copyLists_;
    const bool usesWorldLists = !copyListsInUse_;
    copyListsInUse_ = true;
    RefRemapScope::Map& map = lists.map;
    std::vector<std::pair<GameObject*, GameObject*>>& pairs = lists.pairs;
    map.clear();
    pairs.clear();
    ++buildDepth_;
    copyTree(*original, {}, map, pairs);
    map.sort();
    GameObject& root = *pairs.front().second;
    root.name_ += "(Clone)";
    root.localPosition_ = position;
    root.localRotation_ = rotation.normalized();
    root.markPoseChanged();
    for (auto& [from, to] : pairs) {
        byName_[to->name_].push_back(to->index_);
        if (to->tag_ != "Untagged") byTag_[to->tag_].push_back(to->index_);
    }
    root.refreshActiveInHierarchy(true);
    if (parent.alive()) root.setParent(parent, true);
    for (auto& [from, to] : pairs)
        for (auto& c : from->components_)
            if (!c->removed_) {
                std::unique_ptr<Component> copy;
                {
                    // Only the copy itself remaps; the attach hooks that follow see references
                    // as they are.
                    RefRemapScope scope(map);
                    copy = c->clone();
                }
                copy->owner_ = to;
                Component& ref = *copy;
                to->components_.push_back(std::move(copy));
                registerComponent(ref);
            }
    if (usesWorldLists) copyListsInUse_ = false;
    --buildDepth_;
    if (buildDepth_ == 0) awakeQueued();
    return root.ref();
}

ObjectRef World::instantiate(ObjectRef original) {
    GameObject* o = original.get();
    if (!o) return {};
    return instantiate(original, o->position(), o->rotation());
}

void World::destroy(ObjectRef ref, float delay) {
    GameObject* obj = ref.get();
    if (!obj) return;
    if (delay > 0) {
        delayedRemovals_.push_back({ref, delay});
        return;
    }
    if (obj->pendingRemoval_) return;
    obj->pendingRemoval_ = true;
    pendingRemovals_.push_back(ref);
}

ObjectRef World::find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    for (uint32_t idx : it->second) {
        GameObject* o = objects_.slots_[idx].object.get();
        if (o && o->activeInHierarchy_) return o->ref();
    }
    return {};
}

std::vector<ObjectRef> World::findAllWithTag(std::string_view tag) const {
    std::vector<ObjectRef> out;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    for (uint32_t idx : it->second) {
        GameObject* o = objects_.slots_[idx].object.get();
        if (o && o->activeInHierarchy_) out.push_back(o->ref());
    }
    return out;
}

ObjectRef World::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return {};
    for (uint32_t idx : it->second) {
        GameObject* o = objects_.slots_[idx].object.get();
        if (o && o->activeInHierarchy_) return o->ref();
    }
    return {};
}

namespace {
void eraseIndex(std::vector<uint32_t>& list, uint32_t index) {
    auto it = std::find(list.begin(), list.end(), index);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void World::indexName(GameObject& obj, const std::string& oldName) {
    if (obj.isTemplate_) return;
    if (auto it = byName_.find(oldName); it != byName_.end()) {
        eraseIndex(it->second, obj.index_);
        if (it->second.empty()) byName_.erase(it);
    }
    // Keep the list ordered by age so that look-ups find the oldest object of a name.
    auto& list = byName_[obj.name_];
    auto pos = std::upper_bound(list.begin(), list.end(), obj.serial_, [this](uint64_t serial, uint32_t idx) {
        return serial < objects_.slots_[idx].object->serial_;
    });
    list.insert(pos, obj.index_);
}

void World::indexTag(GameObject& obj, const std::string& oldTag) {
    if (obj.isTemplate_) return;
    if (oldTag != "Untagged")
        if (auto it = byTag_.find(oldTag); it != byTag_.end()) eraseIndex(it->second, obj.index_);
    if (obj.tag_ != "Untagged") byTag_[obj.tag_].push_back(obj.index_);
}

// ---------------------------------------------------------------- components

void World::registerComponent(Component& comp) {
    uint32_t mask = comp.callbackMask();
    uint8_t live = comp.owner_->activeInHierarchy_ && comp.enabled_ ? 1 : 0;
    if (mask & kCbUpdate) comp.slotUpdate_ = joinCallList(updates_, comp, live);
    if (mask & kCbLateUpdate) comp.slotLate_ = joinCallList(lates_, comp, live);
    if (mask & kCbFixedUpdate) comp.slotFixed_ = joinCallList(fixeds_, comp, live);
    if (mask & kCbContacts) comp.owner_->hearsContacts_ = ++comp.owner_->contactListeners_ > 0;
    if ((mask & kCbVisibility) && ++comp.owner_->visibilityListeners_ == 1)
        render_->visibilityListenersChanged(*comp.owner_);
    if (mask & (kCbUpdate | kCbLateUpdate | kCbFixedUpdate | kCbStart))
        queueStart(comp);
    else
        comp.started_ = true;
    comp.onAttach();
    if (buildDepth_ > 0)
        awakeQueue_.push_back(&comp);
    else if (comp.owner_->activeInHierarchy_)
        awake(comp);
}

int32_t World::joinCallList(CallList& list, Component& comp, uint8_t live) {
    // The new slot is the last one, so a live one simply follows the running slots, in order. It
    // does not make the list stale: a walk under way leaves it alone (it has not started yet), so
    // scenery made during a frame does not send the rest of that walk slot by slot.
    const auto slot = static_cast<uint32_t>(list.slots.size());
    list.slots.push_back(&comp);
    list.state.push_back(static_cast<uint8_t>((live ? kSlotLive : 0) | (comp.started_ ? kSlotStarted : 0) |
                                              (comp.removed_ ? 0 : kSlotKept)));
    if (slot % 64 == 0) list.liveBits.push_back(0);
    list.setLiveBit(slot, live != 0);
    if (live && !list.stale) list.running.push_back(slot);
    return static_cast<int32_t>(slot);
}

void World::awake(Component& comp) {
    if (comp.awoken_ || comp.removed_) return;
    comp.awoken_ = true;
    comp.Awake();
}

void World::awakeQueued() {
    // Awake may create more objects; those join the queue and wake in the same pass.
    for (size_t i = 0; i < awakeQueue_.size(); ++i) {
        Component* c = awakeQueue_[i];
        if (c->owner_->activeInHierarchy_) awake(*c);
    }
    awakeQueue_.clear();
}

void World::queueStart(Component& comp) {
    comp.startQueued_ = true;
    pendingStarts_.push_back(&comp);
}

void World::onActivated(GameObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->removed_) continue;
        if (!c->awoken_) {
            // Inside a batch the component wakes when the batch ends, with the rest.
            if (buildDepth_ > 0)
                awakeQueue_.push_back(c);
            else
                awake(*c);
        }
        if (!c->started_ && !c->startQueued_) queueStart(*c);
    }
    std::vector<ObjectRef> kids = obj.children_;
    for (const ObjectRef& k : kids)
        if (GameObject* child = k.get(); child && child->activeInHierarchy_) onActivated(*child);
}

void World::removeComponent(Component& comp) {
    if (comp.removed_) return;
    comp.removed_ = true;
    markCallSlots(comp, kSlotKept, false);
    removedComponents_.push_back(&comp);
}

// Calls f(list, slot) for each call list the component has a slot in.
template <class F>
void World::forEachCallSlot(Component& c, F&& f) {
    auto at = [&](CallList& list, int32_t slot) {
        if (slot < 0) return;
        HR_ASSERT(size_t(slot) < list.state.size(), "a component's call slot is out of its list");
        f(list, size_t(slot));
    };
    at(updates_, c.slotUpdate_);
    at(lates_, c.slotLate_);
    at(fixeds_, c.slotFixed_);
}

void World::markCallSlots(Component& c, uint8_t bits, bool on) {
    forEachCallSlot(c, [&](CallList& list, size_t slot) {
        uint8_t& state = list.state[slot];
        state = static_cast<uint8_t>(on ? state | bits : state & ~bits);
    });
}

void World::buildBatch(const std::function<void()>& build) {
    ++buildDepth_;
    build();
    --buildDepth_;
    if (buildDepth_ == 0) awakeQueued();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, std::function<void(World&)> build) {
    scenes_[std::move(name)] = std::move(build);
}

bool World::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log::error("SCENE: no scene named \"" + std::string(name) + "\"");
        return;
    }
    pendingScene_ = std::string(name);
}

void World::loadSceneNow(std::string_view name) {
    if (!hasScene(name)) {
        log::error("SCENE: no scene named \"" + std::string(name) + "\"");
        return;
    }
    doSceneLoad(std::string(name));
}

void World::doSceneLoad(const std::string& name) {
    for (auto& slot : objects_.slots_) {
        GameObject* o = slot.object.get();
        if (!o || o->parent_) continue;
        if (!o->survivesLoads_) destroy(o->ref());
    }
    flushRemovals();
    delayedRemovals_.erase(std::remove_if(delayedRemovals_.begin(), delayedRemovals_.end(),
                                          [](const Delayed& d) { return !d.object.alive(); }),
                           delayedRemovals_.end());
    activeScene_ = name;
    auto build = scenes_.find(name)->second;
    buildBatch([&] { build(*this); });
}

// ---------------------------------------------------------------- frame

void World::tick(float unscaledDeltaTime) {
    float unscaled = std::clamp(unscaledDeltaTime, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    runFramePumps();

    fixedAccumulator_ += time_.deltaTime;
    // A tiny tolerance keeps 1/60 s frames from drifting a step late through rounding.
    while (fixedAccumulator_ + 1e-6 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        runFixedStep();
    }

    runStarts();
    runList(updates_, [](Component& c) { c.Update(); });
    runDelayedRemovals();
    runList(lates_, [](Component& c) { c.LateUpdate(); });
    render_->updateVisibility();
    if (drawHook_) drawHook_(*this);
    flushRemovals();
    compactLists();
    ++time_.frameCount;
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        doSceneLoad(name);
    }
}

void World::runFramePumps() {
    // Pumps are registered at set-up; one must not add or remove pumps while it runs.
    for (auto& pump : services_.framePumps)
        if (pump) pump();
}

void World::runFixedStep() {
    float frameDt = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.inFixedStep = true;
    runList(fixeds_, [](Component& c) { c.FixedUpdate(); });
    physics_->step(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDt;
}

void World::runStarts() {
    // A Start may add components; they start in this pass too when they are ready. A component
    // that is not ready leaves the list: activating its object or enabling it queues it again, so
    // a pool of inactive objects costs nothing per frame.
    std::vector<Component*> pending;
    pending.swap(pendingStarts_);
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c || c->removed_) continue;
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        markCallSlots(*c, kSlotStarted, true);
        c->Start();
        // Components queued by this Start join the pass.
        if (!pendingStarts_.empty()) {
            pending.insert(pending.end(), pendingStarts_.begin(), pendingStarts_.end());
            pendingStarts_.clear();
        }
    }
}

void World::onComponentActivity(Component& c, bool ownerActive) {
    const uint8_t live = ownerActive && c.enabled_ ? kSlotLive : 0;
    forEachCallSlot(c, [live](CallList& list, size_t slot) {
        uint8_t& state = list.state[slot];
        if ((state & kSlotLive) == live) return;
        state = static_cast<uint8_t>((state & ~kSlotLive) | live);
        list.setLiveBit(slot, live != 0);
        list.stale = true;
    });
}

// The first live slot at or after i (the list's size when none is left). Most slots belong to
// pooled pets that are off, so 64 of them at a time are passed over while none is live.
size_t World::nextLiveSlot(const CallList& list, size_t i) {
    const size_t n = list.state.size();
    if (i >= n) return n;
    const uint64_t* words = list.liveBits.data();
    size_t w = i / 64;
    uint64_t bits = words[w] & (~uint64_t(0) << (i % 64));
    const size_t lastWord = (n - 1) / 64;
    while (bits == 0) {
        if (++w > lastWord) return n;
        bits = words[w];
    }
    // Bits past the last slot are never set, so a found one is a slot of the list.
    return w * 64 + size_t(std::countr_zero(bits));
}

template <class Call>
void World::runList(CallList& list, Call call) {
    if (list.stale) {
        list.running.clear();
        for (size_t i = nextLiveSlot(list, 0); i < list.slots.size(); i = nextLiveSlot(list, i + 1))
            if (list.slots[i]) list.running.push_back(static_cast<uint32_t>(i));
        list.stale = false;
    }
    // The state is read before the component: a switched-off, inactive, unstarted or removed one
    // is skipped without touching its memory, which in a large crowd is mostly not in the cache.
    auto run = [&](size_t i) {
        HR_ASSERT(i < list.slots.size() && list.state.size() == list.slots.size(),
                  "a call list walks past its slots");
        if (list.state[i] != kSlotRuns) return;
        Component* c = list.slots[i];
        HR_ASSERT(c && c->started_ && c->enabled_ && !c->removed_ && c->owner_->activeInHierarchy_,
                  "a call slot's state disagrees with its component");
        call(*c);
    };
    // A call may switch objects or components on or off, add components (appended, and skipped
    // until started) or remove them (nulled). Once an activity changes, the rest of the walk goes
    // slot by slot, so an object switched on by an earlier component still runs this frame, as it
    // always has.
    size_t next = 0;
    // Components that join during the walk are appended past `count`; none has started yet.
    const size_t count = list.running.size();
    for (size_t k = 0; k < count && !list.stale; ++k) {
        size_t i = list.running[k];
        run(i);
        next = i + 1;
    }
    if (!list.stale) return;
    // The flags are read afresh after every call, so a slot switched on by the call before runs.
    for (size_t i = nextLiveSlot(list, next); i < list.slots.size(); i = nextLiveSlot(list, i + 1)) run(i);
}

void World::runDelayedRemovals() {
    float dt = time_.deltaTime;
    size_t kept = 0;
    for (size_t i = 0; i < delayedRemovals_.size(); ++i) {
        Delayed d = delayedRemovals_[i];
        d.remaining -= dt;
        if (!d.object.alive()) continue;
        if (d.remaining <= 0) {
            destroy(d.object);
            continue;
        }
        delayedRemovals_[kept++] = d;
    }
    delayedRemovals_.resize(kept);
}

void World::flushRemovals() {
    // OnDestroy may queue further removals; keep going until none are left.
    while (!pendingRemovals_.empty() || !removedComponents_.empty()) {
        std::vector<Component*> comps;
        comps.swap(removedComponents_);
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            leaveCallLists(*c);
            std::replace(pendingStarts_.begin(), pendingStarts_.end(), c, static_cast<Component*>(nullptr));
            pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), nullptr),
                                 pendingStarts_.end());
            if (c->awoken_) c->OnDestroy();
            c->onDetach();
            if ((c->callbackMask() & kCbContacts) && owner->contactListeners_ > 0)
                owner->hearsContacts_ = --owner->contactListeners_ > 0;
            if ((c->callbackMask() & kCbVisibility) && owner->visibilityListeners_ > 0 &&
                --owner->visibilityListeners_ == 0)
                render_->visibilityListenersChanged(*owner);
            auto& list = owner->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<ObjectRef> objs;
        objs.swap(pendingRemovals_);
        for (const ObjectRef& r : objs)
            if (GameObject* o = r.get()) removeNow(*o);
    }
}

void World::leaveCallLists(Component& c) {
    auto leave = [&](CallList& list, int32_t slot) {
        if (slot < 0) return;
        HR_ASSERT(size_t(slot) < list.slots.size() && list.slots[size_t(slot)] == &c,
                  "a component's call slot holds another component");
        list.slots[size_t(slot)] = nullptr;
        list.state[size_t(slot)] = 0;
        list.setLiveBit(size_t(slot), false);
        ++nullSlots_;
    };
    leave(updates_, c.slotUpdate_);
    leave(lates_, c.slotLate_);
    leave(fixeds_, c.slotFixed_);
}

void World::removeNow(GameObject& obj) {
    std::vector<ObjectRef> kids = obj.children_;
    for (const ObjectRef& k : kids)
        if (GameObject* child = k.get()) removeNow(*child);
    // Every component still listed here goes now, also one marked removed: those that were taken
    // down already have left the list, so a marked one was queued during this flush (an OnDestroy
    // removing a sibling) and must not wait in the queue for an object that is about to be freed.
    // The walk reads the size each time: an OnDestroy may add a component to this very object,
    // and that one goes with it instead of being left behind in the call lists.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        c->removed_ = true;
        leaveCallLists(*c);
        if (!c->started_)
            std::replace(pendingStarts_.begin(), pendingStarts_.end(), c, static_cast<Component*>(nullptr));
        if (c->awoken_) c->OnDestroy();
        c->onDetach();
    }
    if (!removedComponents_.empty())
        std::erase_if(removedComponents_, [&obj](Component* c) { return c->owner_ == &obj; });
    pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), nullptr),
                         pendingStarts_.end());
    if (GameObject* p = obj.parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), obj.ref()), siblings.end());
        p->hasChildren_ = !siblings.empty();
    }
    if (!obj.isTemplate_) {
        if (auto it = byName_.find(obj.name_); it != byName_.end()) {
            eraseIndex(it->second, obj.index_);
            if (it->second.empty()) byName_.erase(it);
        }
        if (obj.tag_ != "Untagged")
            if (auto it = byTag_.find(obj.tag_); it != byTag_.end()) eraseIndex(it->second, obj.index_);
        --liveObjects_;
    }
    Slot& slot = objects_.slots_[obj.index_];
    uint32_t index = obj.index_;
    slot.object.reset();
    ++objectsFreed_;
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(index);
}

void World::compactLists() {
    if (nullSlots_ < 256 ||
        nullSlots_ * 4 < updates_.slots.size() + lates_.slots.size() + fixeds_.slots.size())
        return;
    auto compact = [](CallList& list, int32_t Component::*slot) {
        size_t kept = 0;
        for (size_t i = 0; i < list.slots.size(); ++i)
            if (Component* c = list.slots[i]) {
                c->*slot = static_cast<int32_t>(kept);
                list.state[kept] = list.state[i];
                list.slots[kept++] = c;
            }
        list.slots.resize(kept);
        list.state.resize(kept);
        list.liveBits.assign((kept + 63) / 64, 0);
        for (size_t i = 0; i < kept; ++i)
            if (list.state[i] & kSlotLive) list.setLiveBit(i, true);
        list.stale = true;
    };
    compact(updates_, &Component::slotUpdate_);
    compact(lates_, &Component::slotLate_);
    compact(fixeds_, &Component::slotFixed_);
    nullSlots_ = 0;
}

}  // namespace hr
