#pragma once
// Components: the behaviour attached to scene objects. The engine calls Awake when the object is
// created (or first activated), Start before the component's first frame, then Update, LateUpdate
// and FixedUpdate, the contact and trigger callbacks and the visibility callbacks. A disabled
// component gets no per-frame calls; an inactive object gets nothing.
//
// Game components derive from Behaviour<T>, which supplies copying (for templates), the by-name
// message table and the record of which callbacks the class overrides.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Message.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class GameObject;
class World;
class Collider;
struct Collision;

enum CallbackBit : uint32_t {
    kCbUpdate = 1u << 0,
    kCbLateUpdate = 1u << 1,
    kCbFixedUpdate = 1u << 2,
    kCbStart = 1u << 3,
    kCbVisibility = 1u << 4,
    kCbContacts = 1u << 5,
};

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Components of one size share pooled memory in the order they are made (see BlockPool.h):
    // the frame walks a crowd's components in that order too.
    static void* operator new(std::size_t size) { return blockpool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { blockpool::release(block, size); }

    GameObject& gameObject() const {
        HR_ASSERT(owner_ != nullptr, "a component is used before it was added to an object");
        return *owner_;
    }
    // Defined with GameObject (as isActiveAndEnabled): scripts ask for it several times a frame.
    inline World& world() const;
    ObjectRef objectRef() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy (defined with GameObject, which
    // every user of it includes: it runs for every component every frame).
    inline bool isActiveAndEnabled() const;

    // Removes this component at the end of the frame.
    void destroySelf();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnDestroy() {}

    // Engine-side hooks for built-in components (colliders, renderers): called when the component
    // joins a live object in the world and when it leaves it.
    virtual void onAttach() {}
    virtual void onDetach() {}
    // Engine-side hook: the object became active or inactive in the hierarchy (after attach).
    virtual void onActivityChanged(bool /*activeInHierarchy*/) {}
    // Engine-side hook: the component was switched on or off (after attach).
    virtual void onEnabledChanged() {}

    // Names the component's own class, not its bases (see Behaviour): a look-up of a class that
    // nothing derives from compares this instead of casting.
    virtual const void* classTag() const { return nullptr; }
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual bool handleMessage(std::string_view name, const MessageArg& arg) = 0;
    // The callbacks (CallbackBit) the class overrides. Contact delivery and the visibility pass
    // ask it of every component of an object they reach, so the answer is kept after the first.
    uint32_t callbackMask() const {
        if (callbacks_ == kCallbacksUnknown) [[unlikely]]
            callbacks_ = overriddenCallbacks();
        return callbacks_;
    }
    virtual uint32_t overriddenCallbacks() const = 0;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;  // waiting in the world's pending-start list
    bool removed_ = false;
    int32_t slotUpdate_ = -1, slotLate_ = -1, slotFixed_ = -1;
    static constexpr uint32_t kCallbacksUnknown = ~0u;
    mutable uint32_t callbacks_ = kCallbacksUnknown;
};

namespace detail {
template <class D>
constexpr uint32_t overriddenCallbacks() {
    uint32_t mask = 0;
    if (!std::is_same_v<decltype(&D::Update), void (Component::*)()>) mask |= kCbUpdate;
    if (!std::is_same_v<decltype(&D::LateUpdate), void (Component::*)()>) mask |= kCbLateUpdate;
    if (!std::is_same_v<decltype(&D::FixedUpdate), void (Component::*)()>) mask |= kCbFixedUpdate;
    if (!std::is_same_v<decltype(&D::Start), void (Component::*)()>) mask |= kCbStart;
    if (!std::is_same_v<decltype(&D::OnBecameVisible), void (Component::*)()> ||
        !std::is_same_v<decltype(&D::OnBecameInvisible), void (Component::*)()>)
        mask |= kCbVisibility;
    if (!std::is_same_v<decltype(&D::OnCollisionEnter), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&D::OnTriggerEnter), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&D::OnTriggerStay), void (Component::*)(Collider&)>)
        mask |= kCbContacts;
    return mask;
}
}  // namespace detail

// CRTP base for every concrete component. A class registers its by-name handlers with
//   static void messages(MessageTable<Derived>& t) { t.on("Name", &Derived::Name); }
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> clone() const override {
        static_assert(alignof(Derived) <= blockpool::kGranule, "pooled component memory is 16-byte aligned");
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    bool handleMessage(std::string_view name, const MessageArg& arg) override {
        if constexpr (requires(MessageTable<Derived> & t) { Derived::messages(t); }) {
            static const MessageTable<Derived> table = [] {
                MessageTable<Derived> t;
                Derived::messages(t);
                return t;
            }();
            return table.dispatch(static_cast<Derived&>(*this), name, arg);
        } else {
            (void)name;
            (void)arg;
            return false;
        }
    }

    uint32_t overriddenCallbacks() const override { return detail::overriddenCallbacks<Derived>(); }

    // One address per class: what classTag returns for exactly this class.
    using TaggedClass = Derived;
    static constexpr char classTagAnchor = 0;
    const void* classTag() const override { return &classTagAnchor; }
};

namespace detail {
// A final class with a tag of its own (not one inherited from a base) is found by its tag: a
// component is one exactly when its class is that one.
template <class T>
constexpr bool foundByTag = [] {
    if constexpr (requires { typename T::TaggedClass; })
        return std::is_final_v<T> && std::is_same_v<typename T::TaggedClass, T>;
    else
        return false;
}();

// The component as a T, or null: a final class by its tag, any other by a cast.
template <class T>
T* componentAs(Component& c) {
    if constexpr (foundByTag<T>)
        return c.classTag() == &T::classTagAnchor ? static_cast<T*>(&c) : nullptr;
    else
        return dynamic_cast<T*>(&c);
}
}  // namespace detail

// A reference to a component of type T on an object: resolves through the object's handle, so it
// reads as null once the object is removed.
template <class T>
class CompRef {
public:
    CompRef() = default;
    CompRef(ObjectRef obj) : obj_(obj) {}
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return obj_; }

private:
    ObjectRef obj_;
};

}  // namespace hr
