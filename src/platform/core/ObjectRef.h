#pragma once
// Safe references to scene objects: a slot index plus a generation. A default reference is "none";
// a reference to a removed object reads as gone and never reaches another object that reused the slot.
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace hr {

class World;
class GameObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(World* world, uint32_t index, uint32_t generation)
        : world_(world), index_(index), generation_(generation) {}

    // Inside a template copy, copying and assigning both map references that point into the copied
    // tree onto the copy: a component copies the same whichever way its fields are copied.
    ObjectRef(const ObjectRef& other);
    ObjectRef& operator=(const ObjectRef& other);

    // The object, or nullptr when none or removed.
    GameObject* get() const;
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
    World* world() const { return world_; }

private:
    void remapInsideCopy();
    GameObject* placeholderFor(const void* caller) const;

    World* world_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// While a template is copied, references into the original tree are rewritten to the copy.
class RefRemapScope {
public:
    using Map = std::unordered_map<uint64_t, ObjectRef>;
    explicit RefRemapScope(const Map& map);
    ~RefRemapScope();
    RefRemapScope(const RefRemapScope&) = delete;
    RefRemapScope& operator=(const RefRemapScope&) = delete;

    static uint64_t key(const ObjectRef& r) { return (uint64_t(r.index()) << 32) | r.generation(); }
    static const Map* current();

private:
    const Map* map_;
    const Map* previous_;
};

}  // namespace hr

template <>
struct std::hash<hr::ObjectRef> {
    size_t operator()(const hr::ObjectRef& r) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(r.index()) << 32) | r.generation());
    }
};
