#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

namespace {

// Walks the current pairs against the previous step's (both sorted by key): a pair that was
// not there before has just begun.
template <class F>
void diff(const std::vector<TouchPair>& current, std::vector<uint64_t>& previous, F&& onPair) {
    size_t p = 0;
    for (const TouchPair& t : current) {
        while (p < previous.size() && previous[p] < t.key) ++p;
        onPair(t, !(p < previous.size() && previous[p] == t.key));
    }
    previous.clear();
    for (const TouchPair& t : current) previous.push_back(t.key);
}

}  // namespace

ObjectRef PhysicsWorld::Impl::bodyRef(uint32_t body) const {
    const GameObject* o = bodyObject[body];
    return body && o ? o->ref() : ObjectRef{};
}

Event PhysicsWorld::Impl::makeEvent(EventKind kind, const TouchPair& t) const {
    Collider* a = colliders[t.a];
    Collider* b = colliders[t.b];
    uint32_t bodyA = state[t.a].body, bodyB = state[t.b].body;
    return Event{kind,           a,      b, a->gameObject().ref(), b->gameObject().ref(), bodyRef(bodyA),
                 bodyRef(bodyB), t.point};
}

void PhysicsWorld::Impl::gatherEvents() {
    events.clear();
    diff(contacts, prevContacts, [&](const TouchPair& t, bool began) {
        if (began && anyoneListens(t)) events.push_back(makeEvent(EventKind::ContactBegin, t));
    });
    diff(triggers, prevTriggers, [&](const TouchPair& t, bool began) {
        if (!anyoneListens(t)) return;
        if (began) events.push_back(makeEvent(EventKind::TriggerEnter, t));
        events.push_back(makeEvent(EventKind::TriggerStay, t));
    });
}

// Whether either side's collider object or body object has a contact or trigger callback;
// a pair nobody hears (two pets of a packed herd) makes no event at all. The pair itself is
// still remembered, so a listener added later does not hear a begin for an old contact.
bool PhysicsWorld::Impl::anyoneListens(const TouchPair& t) const {
    auto listens = [&](uint32_t slot) {
        const GameObject* body = bodyObject[state[slot].body];
        return colliders[slot]->gameObject().hasContactListeners() || (body && body->hasContactListeners());
    };
    return listens(t.a) || listens(t.b);
}

bool PhysicsWorld::Impl::bothSidesAlive(size_t k) const {
    const Event& e = events[k];
    return e.a && e.b && e.objectA.alive() && e.objectB.alive();
}

void PhysicsWorld::Impl::deliverEvents() {
    delivering = true;
    for (size_t k = 0; k < events.size(); ++k) {
        deliverSide(k, true);
        deliverSide(k, false);
    }
    delivering = false;
    events.clear();
}

// One side hears about the other on its collider's object and, when the body sits on another
// object (a collider on a child), on the body's object too.
void PhysicsWorld::Impl::deliverSide(size_t k, bool sideA) {
    if (!bothSidesAlive(k)) return;
    ObjectRef self = sideA ? events[k].objectA : events[k].objectB;
    ObjectRef body = sideA ? events[k].bodyA : events[k].bodyB;
    deliverTo(k, self, sideA);
    if (!body.isNone() && !(body == self)) deliverTo(k, body, sideA);
}

void PhysicsWorld::Impl::deliverTo(size_t k, const ObjectRef& target, bool sideA) {
    // Index loop, everything re-read per call: a callback may add components or remove
    // objects (a scene loaded at once), which clears the event's colliders.
    for (size_t c = 0;; ++c) {
        if (!bothSidesAlive(k)) return;
        GameObject* o = target.get();
        if (!o || !o->activeInHierarchy() || !o->hasContactListeners() || c >= o->components().size()) return;
        Component& comp = *o->components()[c];
        // Only components that listen to contacts and triggers are called.
        if (!(comp.callbackMask() & kCbContacts) || !comp.isActiveAndEnabled()) continue;
        const Event& e = events[k];
        Collider& other = sideA ? *e.b : *e.a;
        switch (e.kind) {
            case EventKind::ContactBegin: {
                const ObjectRef& otherBody = sideA ? e.bodyB : e.bodyA;
                const ObjectRef& otherObject = sideA ? e.objectB : e.objectA;
                Collision hit{otherBody.alive() ? otherBody : otherObject, otherObject, e.point};
                comp.OnCollisionEnter(hit);
                break;
            }
            case EventKind::TriggerEnter:
                comp.OnTriggerEnter(other);
                break;
            case EventKind::TriggerStay:
                comp.OnTriggerStay(other);
                break;
        }
    }
}

void PhysicsWorld::Impl::forgetInEvents(const Collider* c) {
    for (Event& e : events) {
        if (e.a == c) e.a = nullptr;
        if (e.b == c) e.b = nullptr;
    }
}

}  // namespace hr
