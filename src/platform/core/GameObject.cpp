#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/World.h"

namespace hr {

GameObject::GameObject(World* world, uint32_t index, uint32_t generation)
    : world_(world),
      slots_(world ? &world->objectSlots() : nullptr),
      index_(index),
      generation_(generation) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (!world_ || name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    world_->indexName(*this, old);
}

void GameObject::setTag(std::string tag) {
    if (!world_ || tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->indexTag(*this, old);
}

void GameObject::setActive(bool active) {
    if (!world_ || activeSelf_ == active) return;
    activeSelf_ = active;
    GameObject* p = parent_;
    bool wasActive = activeInHierarchy_;
    refreshActiveInHierarchy(p ? p->activeInHierarchy_ : true);
    if (!wasActive && activeInHierarchy_) world_->onActivated(*this);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool was = activeInHierarchy_;
    activeInHierarchy_ = parentActive && activeSelf_;
    if (was != activeInHierarchy_ && !isTemplate_) {
        // The hooks are the engine's own (colliders, renderers) and never add components here.
        const size_t count = components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component& c = *components_[i];
            if (c.removed_) continue;
            world_->onComponentActivity(c, activeInHierarchy_);
            c.onActivityChanged(activeInHierarchy_);
            HR_ASSERT(components_.size() == count,
                      "a component was added while its object's activity changed");
        }
    }
    for (const ObjectRef& c : children_)
        if (GameObject* child = c.get()) child->refreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::setParent(ObjectRef parent, bool keepWorldPose) {
    if (!world_) return;
    GameObject* newParent = parent.get();
    if (newParent == this) return;
    // Refuse cycles: the new parent must not be one of our descendants.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    const uint32_t versionBefore = poseVersion();
    if (GameObject* old = parent_) {
        auto& siblings = old->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), ref()), siblings.end());
        old->hasChildren_ = !siblings.empty();
    }
    parent_ = newParent;
    refreshPlainRoot();
    // Under other parents the sum of counts starts from theirs: the own count is set so that the
    // sum moves on by one from where it was, for this object and everything under it.
    poseVersion_ += versionBefore + 1 - poseVersion();
    cachedPoseValid_ = false;
    if (newParent) {
        newParent->children_.push_back(ref());
        newParent->hasChildren_ = true;
    }
    if (keepWorldPose) {
        setRotation(worldRot);
        setPosition(worldPos);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    markPoseChanged();
    bool wasActive = activeInHierarchy_;
    refreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
    if (!wasActive && activeInHierarchy_) world_->onActivated(*this);
}

ObjectRef GameObject::findChild(std::string_view name) const {
    for (const ObjectRef& c : children_)
        if (GameObject* child = c.get(); child && child->name_ == name) return c;
    return {};
}

void GameObject::setLocalPosition(const Vec3& p) {
    if (!world_) return;
    localPosition_ = p;
    markPoseChanged();
}
void GameObject::setLocalRotation(const Quat& q) {
    if (!world_) return;
    localRotation_ = q.normalized();
    markPoseChanged();
}
void GameObject::setLocalScale(const Vec3& s) {
    if (!world_) return;
    localScale_ = s;
    markPoseChanged();
}

GameObject::Pose GameObject::composedPose() const {
    GameObject* p = parent_;
    // A child's world pose is kept until its pose version moves on: a pet's parts, its collider
    // and the scripts that ask for its position all share one computation per change.
    const uint32_t version = poseVersion();
    if (cachedPoseValid_ && cachedPoseVersion_ == version) return cachedPose_;
    Pose up = p->worldPose();
    cachedPose_ = {up.apply(localPosition_), up.rotation * localRotation_, scale(up.scale, localScale_)};
    cachedPoseVersion_ = version;
    cachedPoseValid_ = true;
    return cachedPose_;
}

Quat GameObject::parentRotation() const { return parent_ ? parent_->rotation() : Quat::identity(); }

void GameObject::setPosition(const Vec3& pos) {
    if (!world_) return;
    GameObject* p = parent_;
    localPosition_ = p ? p->inverseTransformPoint(pos) : pos;
    markPoseChanged();
}

void GameObject::setRotation(const Quat& q) {
    if (!world_) return;
    localRotation_ = (!parent_ || parent_->plainRoot() ? q : parentRotation().conjugate() * q).normalized();
    markPoseChanged();
}

void GameObject::setPositionAndRotation(const Vec3& pos, const Quat& q) {
    if (!world_) return;
    GameObject* p = parent_;
    // Under no parent or a plain root (a pooled pet) the world pose is the local one.
    if (!p || p->plainRoot()) {
        localPosition_ = pos;
        localRotation_ = q.normalized();
    } else {
        localPosition_ = p->inverseTransformPoint(pos);
        localRotation_ = (parentRotation().conjugate() * q).normalized();
    }
    markPoseChanged();
}

void GameObject::lookAt(const Vec3& point, const Vec3& up) {
    Vec3 dir = point - position();
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, up));
}

Vec3 GameObject::transformPoint(const Vec3& local) const { return worldPose().apply(local); }

Vec3 GameObject::inverseTransformPoint(const Vec3& worldPoint) const {
    if (plainRoot()) return worldPoint;
    Pose pose = worldPose();
    Vec3 v = pose.rotation.conjugate() * (worldPoint - pose.position);
    Vec3 s = pose.scale;
    return {s.x != 0 ? v.x / s.x : v.x, s.y != 0 ? v.y / s.y : v.y, s.z != 0 ? v.z / s.z : v.z};
}

void GameObject::attach(std::unique_ptr<Component> comp) {
    // add() keeps components away from the placeholder; it holds none, ever.
    HR_ASSERT(world_ != nullptr, "a component is attached to the placeholder object");
    if (!world_) return;
    comp->owner_ = this;
    Component& c = *comp;
    components_.push_back(std::move(comp));
    if (!isTemplate_) world_->registerComponent(c);
}

bool GameObject::sendMessage(std::string_view method, const MessageArg& arg) {
    if (!world_ || !activeInHierarchy_) return false;
    bool handled = false;
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_) continue;
        handled |= c->handleMessage(method, arg);
    }
    return handled;
}

void GameObject::destroy(float delay) {
    if (world_) world_->destroy(ref(), delay);
}

void GameObject::dontDestroyOnLoad() {
    if (!world_) return;
    // Only a root survives loads; an attached object is detached first.
    if (parent_) setParent({}, true);
    survivesLoads_ = true;
}

// --- Component ---

ObjectRef Component::objectRef() const { return owner_->ref(); }
void Component::setEnabled(bool enabled) {
    bool changed = enabled_ != enabled;
    enabled_ = enabled;
    if (changed && !removed_ && owner_ && !owner_->isPlaceholder() && !owner_->isTemplate()) {
        owner_->world().onComponentActivity(*this, owner_->activeInHierarchy());
        onEnabledChanged();
    }
    // A component that has not started yet waits for Start again once it is switched back on.
    if (enabled && !started_ && !startQueued_ && !removed_ && owner_ && !owner_->isPlaceholder() &&
        !owner_->isTemplate())
        owner_->world().queueStart(*this);
}

void Component::destroySelf() {
    if (owner_ && !owner_->isPlaceholder()) owner_->world().removeComponent(*this);
}

}  // namespace hr
