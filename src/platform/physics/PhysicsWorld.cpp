// Placeholder until the grid physics lands: keeps the registry so the engine links.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace hr {

struct PhysicsWorld::Impl {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    uint32_t matrix[32];
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(new Impl) {
    std::fill(std::begin(impl_->matrix), std::end(impl_->matrix), kAllLayers);
}
PhysicsWorld::~PhysicsWorld() { delete impl_; }
void PhysicsWorld::step(float) {}
std::optional<RaycastHit> PhysicsWorld::raycast(const Ray&, float, uint32_t, bool) const { return std::nullopt; }
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (collide) {
        impl_->matrix[a] |= 1u << b;
        impl_->matrix[b] |= 1u << a;
    } else {
        impl_->matrix[a] &= ~(1u << b);
        impl_->matrix[b] &= ~(1u << a);
    }
}
bool PhysicsWorld::layersCollide(int a, int b) const { return (impl_->matrix[a] >> b) & 1u; }
void PhysicsWorld::setCellSize(float) {}
void PhysicsWorld::addCollider(Collider& c) { impl_->colliders.push_back(&c); }
void PhysicsWorld::removeCollider(Collider& c) { std::erase(impl_->colliders, &c); }
void PhysicsWorld::addBody(Rigidbody& b) { impl_->bodies.push_back(&b); }
void PhysicsWorld::removeBody(Rigidbody& b) { std::erase(impl_->bodies, &b); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

Rigidbody* Collider::attachedBody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent().get())
        if (auto* b = o->get<Rigidbody>()) return b;
    return nullptr;
}
void Collider::onAttach() { world().physics().addCollider(*this); }
void Collider::onDetach() { world().physics().removeCollider(*this); }
void Rigidbody::onAttach() { world().physics().addBody(*this); }
void Rigidbody::onDetach() { world().physics().removeBody(*this); }

}  // namespace hr
