#include "platform/core/ObjectRef.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/core/Assert.h"
#include "platform/core/CallSite.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

// The caller of the function this appears in: what names the call site in a report. Not asked
// for where nothing reports, nor in the browser build, which can only name it with extra runtime
// support; there every call site shares one report.
#if HR_DEBUG_CHECKS && !defined(__EMSCRIPTEN__)
#define HR_CALLER() __builtin_return_address(0)
#else
#define HR_CALLER() nullptr
#endif

namespace hr {

constinit thread_local const RefRemapScope::Map* RefRemapScope::current_ = nullptr;

namespace {

#if HR_DEBUG_CHECKS
// The places in the code that have reached the placeholder, each logged once: a fault in a
// per-frame path must not flood the log. Addresses are remembered so that a repeat costs one
// look-up; lines too, because the optimiser may copy one call into several places (an unrolled
// loop, say). Never freed, so a late use at exit still finds it.
struct ReportedSites {
    std::mutex mutex;
    std::unordered_set<const void*> addresses;
    std::unordered_set<std::string> places;
};

ReportedSites& reportedSites() {
    static auto* sites = new ReportedSites;
    return *sites;
}

void reportPlaceholderUse(bool neverSet, const void* caller) {
    ReportedSites& sites = reportedSites();
    std::string place;
    {
        std::lock_guard<std::mutex> lock(sites.mutex);
        if (!sites.addresses.insert(caller).second) return;
        place = describeCallSite(caller);
        if (!sites.places.insert(place).second) return;
    }
    log::error(std::string("CORE: ") +
               (neverSet ? "a reference that was never set" : "a reference to a removed object") +
               " reached the placeholder object at " + place);
}
#endif
}  // namespace

ObjectRef::ObjectRef(World* world, uint32_t index, uint32_t generation)
    : slots_(world ? &world->objectSlots() : nullptr), index_(index), generation_(generation) {}

void ObjectRef::remapInsideCopy() {
    const RefRemapScope::Map* remap = RefRemapScope::current_;
    if (!remap || generation_ == 0) return;
    const ObjectSlots* slots = nullptr;
    uint32_t index = 0, generation = 0;
    if (!remap->find(RefRemapScope::key(*this), slots, index, generation) || slots != slots_) return;
    // Fields, not assignment: the copy's own reference is not to be looked up again.
    index_ = index;
    generation_ = generation;
}

void RefRemapScope::Map::sort() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

bool RefRemapScope::Map::find(uint64_t key, const ObjectSlots*& slots, uint32_t& index,
                              uint32_t& generation) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, uint64_t k) { return e.key < k; });
    if (it == entries_.end() || it->key != key) return false;
    slots = it->slots;
    index = it->index;
    generation = it->generation;
    return true;
}

GameObject* ObjectRef::operator->() const {
    if (GameObject* o = get()) return o;
    return placeholderFor(HR_CALLER());
}

GameObject& ObjectRef::operator*() const {
    if (GameObject* o = get()) return *o;
    return *placeholderFor(HR_CALLER());
}

GameObject* ObjectRef::placeholderFor(const void* caller) const {
#if HR_DEBUG_CHECKS
    reportPlaceholderUse(isNone(), caller);
#else
    (void)caller;
#endif
    // An inert object: every mutator checks for a world and does nothing without one.
    return World::placeholder();
}

void ObjectRef::forgetReportedCallSites() {
#if HR_DEBUG_CHECKS
    ReportedSites& sites = reportedSites();
    std::lock_guard<std::mutex> lock(sites.mutex);
    sites.addresses.clear();
    sites.places.clear();
#endif
}

RefRemapScope::RefRemapScope(const Map& map) : map_(&map), previous_(current_) { current_ = &map; }
RefRemapScope::~RefRemapScope() {
    HR_ASSERT(current_ == map_, "remap scopes end in the reverse order they began");
    current_ = previous_;
}

}  // namespace hr
