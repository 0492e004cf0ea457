#pragma once
// A scene object: name, tag, layer, active flag, parent and children, a transform and components.
// Objects are owned by the World; everything else holds ObjectRef handles to them.
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Message.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class World;

class alignas(64) GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Objects share pooled, line-aligned memory in the order they are made (see BlockPool.h).
    static void* operator new(std::size_t size, std::align_val_t) { return blockpool::allocate(size); }
    static void operator delete(void* block, std::size_t size, std::align_val_t) noexcept {
        blockpool::release(block, size);
    }

    World& world() const {
        HR_ASSERT(world_ != nullptr, "the placeholder object has no world");
        return *world_;
    }
    // A placeholder has no slots and stands at slot 0, generation 0: its reference is none.
    ObjectRef ref() const { return ObjectRef(slots_, index_, generation_); }
    // The inert placeholder that gone references resolve to through operator->.
    bool isPlaceholder() const { return world_ == nullptr; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // Layers are 0 to 31 (physics and cameras use the low five bits).
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = static_cast<uint8_t>(layer); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    bool isBeingRemoved() const { return pendingRemoval_; }

    // --- hierarchy ---
    ObjectRef parent() const { return parent_ ? parent_->ref() : ObjectRef{}; }
    // The parent itself, for walks up the hierarchy: a parent always outlives its children.
    GameObject* parentObject() const { return parent_; }
    const std::vector<ObjectRef>& children() const { return children_; }
    // Whether children() is not empty, read from the object's first cache line.
    bool hasChildren() const { return hasChildren_; }
    // Attaches to `parent` (none detaches). With keepWorldPose the world position, rotation and
    // scale stay as they were; otherwise the local values are kept.
    void setParent(ObjectRef parent, bool keepWorldPose = true);
    // Direct child with this name, active or not.
    ObjectRef findChild(std::string_view name) const;

    // --- transform ---
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(Quat::euler(deg)); }

    // World position, rotation and scale together, in one walk up the parents.
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
        Vec3 apply(const Vec3& local) const { return position + rotation * hr::scale(scale, local); }
    };
    // Inline for a root and for a child of a plain root (a pooled pet), whose world pose is the
    // local one; the walk up other parents is out of line.
    Pose worldPose() const {
        if (!parent_ || parent_->plainRoot()) return {localPosition_, localRotation_, localScale_};
        return composedPose();
    }
    // Changes whenever the world pose may have changed: a transform of this object or of one of
    // its parents was set, or it moved to another parent. Systems that keep something derived
    // from the world pose (collider shapes, render bounds) compare it instead of recomputing.
    //
    // It is the sum of the change counts of the object and its parents. Every change raises one
    // of them, so the sum only ever grows and never comes back to a value a reader kept; moving
    // an object costs one count, however many parts hang under it.
    uint32_t poseVersion() const {
        uint32_t v = poseVersion_;
        for (const GameObject* p = parent_; p; p = p->parent_) v += p->poseVersion_;
        return v;
    }
    // Tells those systems to read the object and everything under it again, for a change they
    // cannot see in the transform (a body added or switched on, say).
    void markPoseChanged() {
        ++poseVersion_;
        // An object under a parent is never a plain root; the flag is cleared when it gets one.
        if (!parent_) refreshPlainRoot();
    }
    // A root at the origin, unturned and unscaled (a holder of pooled pets): the world pose of
    // anything directly under it is its local pose, with no arithmetic. Kept as a flag, set again
    // with every change of the transform or the parent: every pose read of a pet asks it.
    bool plainRoot() const { return plainRoot_; }
    // Reading the world pose keeps nothing (a root, or directly under a plain root): several
    // threads may read such objects at once.
    bool poseReadKeepsNothing() const { return !parent_ || parent_->plainRoot(); }

    Vec3 position() const { return parent_ ? worldPose().position : localPosition_; }
    void setPosition(const Vec3& p);
    Quat rotation() const { return parent_ ? worldPose().rotation : localRotation_; }
    void setRotation(const Quat& q);
    Vec3 lossyScale() const { return parent_ ? worldPose().scale : localScale_; }
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Moves along the object's own axes.
    void translateLocal(const Vec3& delta) { setPosition(position() + rotation() * delta); }
    void translateWorld(const Vec3& delta) { setPosition(position() + delta); }
    // Turns by Euler angles about the object's own axes.
    void rotateLocal(const Vec3& eulerDeg) { setLocalRotation(localRotation_ * Quat::euler(eulerDeg)); }
    void lookAt(const Vec3& point, const Vec3& up = Vec3::up());
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    // --- components ---
    // Adds a component. On the placeholder it is dropped: the caller gets an inert instance that
    // no object lists, so nothing keeps it, calls it or finds it.
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(alignof(T) <= blockpool::kGranule, "pooled component memory is 16-byte aligned");
        if (!world_) [[unlikely]]
            return dropped<T>(std::forward<Args>(args)...);
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *comp;
        attach(std::move(comp));
        return ref;
    }
    // The first component that is a T. A cast per component looks at the class names of every
    // other kind on the object, so a final class (a crowd leader, a pet) is found by its tag.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (T* t = detail::componentAs<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const;
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed_)
                if (T* t = detail::componentAs<T>(*c)) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether any component here takes contact or trigger callbacks: the physics step skips the
    // objects that have none without looking at their components.
    bool hasContactListeners() const { return hearsContacts_; }
    // Whether any component here takes the became-visible and became-invisible callbacks: only
    // such objects' renderers are followed by the visibility pass.
    bool hasVisibilityListeners() const { return visibilityListeners_ > 0; }

    // Delivers the message at once to every component that has a handler of that name. Returns
    // whether any did. An inactive object receives nothing.
    bool sendMessage(std::string_view method, const MessageArg& arg = {});

    // Removal at the end of the frame, or after `delay` seconds of game time.
    void destroy(float delay = 0.0f);
    void dontDestroyOnLoad();
    bool survivesLoads() const { return survivesLoads_; }

private:
    friend class World;
    GameObject(World* world, uint32_t index, uint32_t generation);
    void attach(std::unique_ptr<Component> comp);
    template <class T, class... Args>
    T& dropped(Args&&... args);
    void refreshActiveInHierarchy(bool parentActive);
    void refreshPlainRoot() {
        plainRoot_ = !parent_ && localPosition_ == Vec3::zero() && localRotation_ == Quat::identity() &&
                     localScale_ == Vec3::one();
    }
    Quat parentRotation() const;
    // The world pose under a parent that is not a plain root, kept until the pose version moves on.
    Pose composedPose() const;

    // What every frame reads and writes of every object comes first and fits one cache line (the
    // object is line-aligned): a large world then streams one line per object instead of three.
    // The flags are bits so that the pose version fits on that line too.
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    Vec3 localPosition_;
    bool activeSelf_ : 1 = true;
    bool activeInHierarchy_ : 1 = true;
    bool isTemplate_ : 1 = false;
    bool survivesLoads_ : 1 = false;
    bool pendingRemoval_ : 1 = false;
    bool hasChildren_ : 1 = false;    // children_ is not empty, known without reading it
    bool hearsContacts_ : 1 = false;  // contactListeners_ > 0, read with the pose by physics
    uint8_t layer_ = 0;               // read with the pose by physics and visibility
    // See plainRoot(); a new object is a root at the origin. A byte of its own: it is set again
    // with every change of the transform.
    bool plainRoot_ = true;
    uint32_t poseVersion_ = 0;  // this object's own change count; see poseVersion()
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    const ObjectSlots* slots_ = nullptr;  // the world's, which references to this object read
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    uint64_t serial_ = 0;
    uint32_t contactListeners_ = 0;
    uint32_t visibilityListeners_ = 0;
    std::vector<ObjectRef> children_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    // The world pose of a child as last computed; valid while the pose version is unchanged.
    mutable Pose cachedPose_;
    mutable uint32_t cachedPoseVersion_ = 0;
    mutable bool cachedPoseValid_ = false;
};

inline World& Component::world() const { return gameObject().world(); }

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy();
}

// One instance per type, rebuilt from the arguments of each add that reaches the placeholder: the
// caller gets what it asked for, memory stays bounded however often it happens, and a reference
// kept from an earlier such add still points at a live, inert instance of its type. The storage
// is never freed, so no component destructor runs at exit.
template <class T, class... Args>
T& GameObject::dropped(Args&&... args) {
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* live = nullptr;
    if (T* old = std::exchange(live, nullptr)) old->~T();
    live = ::new (static_cast<void*>(storage)) T(std::forward<Args>(args)...);
    live->owner_ = this;
    live->removed_ = true;
    return *live;
}

template <class T>
T* GameObject::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (const ObjectRef& c : children_)
        if (GameObject* child = c.get())
            if (auto* t = child->getInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* CompRef<T>::get() const {
    GameObject* o = obj_.get();
    return o ? o->get<T>() : nullptr;
}

}  // namespace hr
