#pragma once
// Safe references to scene objects: a slot index plus a generation. A default reference is "none";
// a reference to a removed object reads as gone and never reaches another object that reused the slot.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Assert.h"

namespace hr {

class World;
class GameObject;

// A world's object slots, as references read them: each holds its object (or none) and the
// generation it is at, which moves on when the object is removed. The world owns the objects
// through it; references keep a pointer to it, so resolving one is an inline index and compare.
class ObjectSlots {
public:
    // Out of line, where the objects they own are complete.
    explicit ObjectSlots(World& world);
    ~ObjectSlots();
    ObjectSlots(const ObjectSlots&) = delete;
    ObjectSlots& operator=(const ObjectSlots&) = delete;

    World* world() const { return world_; }
    // The object in the slot if it is still at that generation, else nullptr.
    GameObject* find(uint32_t index, uint32_t generation) const {
        // Slots are never given back, so a reference of this world always names one of them.
        HR_ASSERT(index < slots_.size(), "a reference names a slot this world never had");
        if (index >= slots_.size()) [[unlikely]]
            return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.object.get() : nullptr;
    }

private:
    friend class World;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    World* world_;
    std::vector<Slot> slots_;
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(World* world, uint32_t index, uint32_t generation);
    ObjectRef(const ObjectSlots* slots, uint32_t index, uint32_t generation)
        : slots_(slots), index_(index), generation_(generation) {}

    // Inside a template copy, copying and assigning both map references that point into the copied
    // tree onto the copy: a component copies the same whichever way its fields are copied. Outside
    // one (every frame) a copy is three fields and one test.
    inline ObjectRef(const ObjectRef& other);
    inline ObjectRef& operator=(const ObjectRef& other);

    // The object, or nullptr when none or removed. A removed object's slot has moved on to a newer
    // generation, and no slot is ever at generation 0, that of none: one compare tells.
    GameObject* get() const { return slots_ ? slots_->find(index_, generation_) : nullptr; }
    // Never null: a gone or never-set reference yields an inert placeholder on which every call
    // does nothing. That is a wiring fault, so with debug checks on each place in the code that
    // does it logs one line naming its file and line. Kept out of line: the return address is
    // what names the caller, and only a gone reference pays for the look-up.
    [[gnu::noinline]] GameObject* operator->() const;
    [[gnu::noinline]] GameObject& operator*() const;
    // Forgets which places have been logged, so a test sees its own lines.
    static void forgetReportedCallSites();
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool isNone() const { return generation_ == 0; }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    World* world() const { return slots_ ? slots_->world() : nullptr; }
    const ObjectSlots* slots() const { return slots_; }

private:
    void remapInsideCopy();
    GameObject* placeholderFor(const void* caller) const;

    const ObjectSlots* slots_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// While a template is copied, references into the original tree are rewritten to the copy.
class RefRemapScope {
public:
    // Each object of the original tree (by slot and generation) and its copy. A tree is a handful
    // of objects, copied by the thousand when pools fill, so the pairs sit in one list, sorted
    // once the tree is copied, instead of a node each in a hash map.
    class Map {
    public:
        void clear() { entries_.clear(); }
        void add(const ObjectRef& original, const ObjectRef& copy) {
            entries_.push_back({key(original), copy.slots(), copy.index(), copy.generation()});
        }
        // Before find: sorts the pairs by the original.
        void sort();
        // The copy of the original with this key, as the fields of its reference; false if the
        // original is not in the tree.
        bool find(uint64_t key, const ObjectSlots*& slots, uint32_t& index, uint32_t& generation) const;

    private:
        struct Entry {
            uint64_t key;
            const ObjectSlots* slots;
            uint32_t index, generation;
        };
        std::vector<Entry> entries_;
    };
    explicit RefRemapScope(const Map& map);
    ~RefRemapScope();
    RefRemapScope(const RefRemapScope&) = delete;
    RefRemapScope& operator=(const RefRemapScope&) = delete;

    static uint64_t key(const ObjectRef& r) { return (uint64_t(r.index()) << 32) | r.generation(); }
    static const Map* current() { return current_; }

private:
    friend class ObjectRef;
    // Constant-initialised, so reading it from another file is a plain thread-local load.
    static constinit thread_local const Map* current_;
    const Map* map_;
    const Map* previous_;
};

inline ObjectRef::ObjectRef(const ObjectRef& other)
    : slots_(other.slots_), index_(other.index_), generation_(other.generation_) {
    if (RefRemapScope::current_) [[unlikely]]
        remapInsideCopy();
}

inline ObjectRef& ObjectRef::operator=(const ObjectRef& other) {
    slots_ = other.slots_;
    index_ = other.index_;
    generation_ = other.generation_;
    if (RefRemapScope::current_) [[unlikely]]
        remapInsideCopy();
    return *this;
}

}  // namespace hr

template <>
struct std::hash<hr::ObjectRef> {
    size_t operator()(const hr::ObjectRef& r) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(r.index()) << 32) | r.generation());
    }
};
