#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

namespace {

// Walks the current pairs against the previous step's (both sorted by key): a pair that was
// not there before has just begun, unless `wasThere` finds it elsewhere.
template <class Elsewhere, class F>
void diff(const std::vector<TouchPair>& current, std::vector<uint64_t>& previous, Elsewhere&& wasThere,
          F&& onPair) {
    size_t p = 0;
    for (const TouchPair& t : current) {
        while (p < previous.size() && previous[p] < t.key) ++p;
        bool before = p < previous.size() && previous[p] == t.key;
        onPair(t, !before && !wasThere(t));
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
    // Only heard contacts are in the list; a heard one that is not among the last step's heard
    // ones may still be an old contact nobody heard then.
    diff(
        contacts, prevContacts, [&](const TouchPair& t) { return heardLastStep(t); },
        [&](const TouchPair& t, bool began) {
            if (began) events.push_back(makeEvent(EventKind::ContactBegin, t));
        });
    prevUnheard.swap(unheardContacts);
    prevUnheardSorted = false;
    heardBefore = heard;
    diff(
        triggers, prevTriggers, [](const TouchPair&) { return false; },
        [&](const TouchPair& t, bool began) {
            if (!anyoneListens(t)) return;
            if (began) events.push_back(makeEvent(EventKind::TriggerEnter, t));
            events.push_back(makeEvent(EventKind::TriggerStay, t));
        });
}

// Whether a contact heard now, and missing from the last step's heard contacts, touched in the
// last step unheard. Only a pair neither of whose sides was heard then can be one; the last
// step's unheard keys are sorted on the first such look-up.
bool PhysicsWorld::Impl::heardLastStep(const TouchPair& t) {
    if (heardBefore[t.a] || heardBefore[t.b] || prevUnheard.empty()) return false;
    if (!prevUnheardSorted) {
        std::sort(prevUnheard.begin(), prevUnheard.end());
        prevUnheardSorted = true;
    }
    return std::binary_search(prevUnheard.begin(), prevUnheard.end(), t.key);
}

// Whether either side's collider object or body object has a contact or trigger callback;
// a pair nobody hears (two pets of a packed herd) makes no event at all. The pair itself is
// still remembered, so a listener added later does not hear a begin for an old contact.
bool PhysicsWorld::Impl::anyoneListens(const TouchPair& t) const { return heard[t.a] || heard[t.b]; }

// Looks both sides' objects up once per event and again only after an object was freed (a
// callback removing things at once): until then the pointers found are still the objects.
bool PhysicsWorld::Impl::bothSidesAlive(size_t k) {
    const Event& e = events[k];
    if (!e.a || !e.b) return false;
    const uint64_t freed = world.objectsFreed();
    if (sides.event != k || sides.freed != freed) sides = {k, freed, e.objectA.get(), e.objectB.get()};
    return sides.a && sides.b;
}

void PhysicsWorld::Impl::deliverEvents() {
    delivering = true;
    sides = {};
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
    // The events are not added to or moved while they are handed out, so references hold.
    const ObjectRef& self = sideA ? events[k].objectA : events[k].objectB;
    const ObjectRef& body = sideA ? events[k].bodyA : events[k].bodyB;
    // Most sides (scenery in a generator's area) hear nothing: told here, without the walk.
    if (GameObject* o = listeningTarget(k, self)) deliverTo(k, self, sideA, o);
    if (body.isNone() || body == self) return;
    if (GameObject* o = listeningTarget(k, body)) deliverTo(k, body, sideA, o);
}

// The target, when both sides are still there and it still listens; nullptr otherwise.
GameObject* PhysicsWorld::Impl::listeningTarget(size_t k, const ObjectRef& target) {
    if (!bothSidesAlive(k)) return nullptr;
    const Event& e = events[k];
    GameObject* o = target == e.objectA ? sides.a : target == e.objectB ? sides.b : target.get();
    return o && o->activeInHierarchy() && o->hasContactListeners() ? o : nullptr;
}

// `o` is listeningTarget(k, target).
void PhysicsWorld::Impl::deliverTo(size_t k, const ObjectRef& target, bool sideA, GameObject* o) {
    // Index loop. Only a callback can change anything (add components, remove objects, load a
    // scene at once, which clears the event's colliders), so after each call everything is read
    // again; the components passed over in between cannot have changed it.
    for (size_t c = 0; o && c < o->components().size(); ++c) {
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
        o = listeningTarget(k, target);
    }
}

void PhysicsWorld::Impl::forgetInEvents(const Collider* c) {
    for (Event& e : events) {
        if (e.a == c) e.a = nullptr;
        if (e.b == c) e.b = nullptr;
    }
}

}  // namespace hr
