#include "platform/core/ObjectRef.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {
thread_local const RefRemapScope::Map* gRemap = nullptr;
}

ObjectRef::ObjectRef(const ObjectRef& other)
    : world_(other.world_), index_(other.index_), generation_(other.generation_) {
    if (gRemap && generation_ != 0) {
        auto it = gRemap->find(RefRemapScope::key(other));
        if (it != gRemap->end()) *this = it->second;
    }
}

GameObject* ObjectRef::get() const {
    if (generation_ == 0 || !world_) return nullptr;
    return world_->resolve(*this);
}

GameObject* ObjectRef::operator->() const {
    if (GameObject* o = get()) return o;
    // An inert object: every mutator checks for a world and does nothing without one.
    return World::placeholder();
}

RefRemapScope::RefRemapScope(const Map& map) : previous_(gRemap) { gRemap = &map; }
RefRemapScope::~RefRemapScope() { gRemap = previous_; }
const RefRemapScope::Map* RefRemapScope::current() { return gRemap; }

}  // namespace hr
