#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hr::test {
namespace {

// Counts the physics callbacks it gets and remembers who caused them.
class Probe : public Behaviour<Probe> {
public:
    int contacts = 0, enters = 0, stays = 0;
    std::vector<std::string> others;  // the other side's collider object, in delivery order
    Collision lastCollision;
    Collider* lastOther = nullptr;
    std::function<void()> onEnter;  // runs inside an enter callback

    void OnCollisionEnter(const Collision& c) override {
        ++contacts;
        lastCollision = c;
        others.push_back(c.collider->name());
        if (onEnter) onEnter();
    }
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = &other;
        others.push_back(other.gameObject().name());
        if (onEnter) onEnter();
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        lastOther = &other;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World w;

    GameObject& sphere(const std::string& name, Vec3 pos, float radius = 0.5f) {
        GameObject& o = w.create(name);
        o.setPosition(pos);
        o.add<SphereCollider>().radius = radius;
        return o;
    }
    GameObject& box(const std::string& name, Vec3 pos, Vec3 size, float yawDeg = 0) {
        GameObject& o = w.create(name);
        o.setPosition(pos);
        o.setLocalEulerAngles({0, yawDeg, 0});
        o.add<BoxCollider>().size = size;
        return o;
    }
    GameObject& body(GameObject& o, float mass = 1, bool kinematic = false) {
        Rigidbody& rb = o.add<Rigidbody>();
        rb.mass = mass;
        rb.isKinematic = kinematic;
        return o;
    }
    GameObject& trigger(GameObject& o) {
        o.get<Collider>()->isTrigger = true;
        return o;
    }
    Probe& probe(GameObject& o) { return o.add<Probe>(); }
    // `count` pets of radius 0.5 in a disc a little tighter than they can pack.
    std::vector<GameObject*> packedHerd(int count) {
        std::mt19937 rng(20240611u);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float disc = 0.5f * std::sqrt(float(count));
        std::vector<GameObject*> pets;
        for (int i = 0; i < count; ++i) {
            const float r = disc * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
            pets.push_back(&body(sphere("pet", {r * std::cos(a), 0, r * std::sin(a)})));
        }
        return pets;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.tick(0.02f);
    }
};

// ------------------------------------------------------------------ triggers

TEST_F(PhysicsTest, TriggerEntersOncePerOverlapAndStaysEveryFixedStep) {
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 1.0f));
    GameObject& pet = body(sphere("pet", {0.8f, 0, 0}));
    Probe& zp = probe(zone);
    Probe& pp = probe(pet);

    steps(3);
    EXPECT_EQ(zp.enters, 1);
    EXPECT_EQ(pp.enters, 1);
    EXPECT_EQ(zp.stays, 3);  // the entering step counts as a stay too
    EXPECT_EQ(pp.stays, 3);
    EXPECT_EQ(zp.lastOther, pet.get<Collider>());
    EXPECT_EQ(pp.lastOther, zone.get<Collider>());
    EXPECT_EQ(pet.position(), (Vec3{0.8f, 0, 0})) << "a trigger never pushes";

    // Half-length frames: a stay per fixed step, not per frame.
    for (int i = 0; i < 4; ++i) w.tick(0.01f);
    EXPECT_EQ(zp.stays, 5);

    pet.setPosition({5, 0, 0});
    steps(2);
    EXPECT_EQ(zp.stays, 5);
    pet.setPosition({0.5f, 0, 0});
    steps(1);
    EXPECT_EQ(zp.enters, 2) << "entering again after leaving";
    EXPECT_EQ(zp.stays, 6);
}

TEST_F(PhysicsTest, AListenerAddedDuringAnOverlapHearsStaysButNoEnter) {
    // Pairs nobody listens to make no events, yet they are still remembered as overlapping.
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 1.0f));
    body(sphere("pet", {0.5f, 0, 0}));
    steps(3);
    Probe& late = probe(zone);
    steps(2);
    EXPECT_EQ(late.enters, 0);
    EXPECT_EQ(late.stays, 2);
}

TEST_F(PhysicsTest, TriggerNeedsABodyOnEitherSide) {
    struct Case {
        bool zoneBody, otherBody, kinematic;
        int expectedEnters;
    };
    const Case cases[] = {
        {false, false, false, 0},  // two static colliders never interact
        {false, true, false, 1},  {false, true, true, 1}, {true, false, true, 1}, {true, true, true, 1},
    };
    for (const Case& c : cases) {
        World local;
        GameObject& zone = local.create("zone");
        zone.add<SphereCollider>().isTrigger = true;
        if (c.zoneBody) zone.add<Rigidbody>().isKinematic = c.kinematic;
        GameObject& other = local.create("other");
        other.setPosition({0.3f, 0, 0});
        other.add<SphereCollider>();
        if (c.otherBody) other.add<Rigidbody>().isKinematic = c.kinematic;
        Probe& p = zone.add<Probe>();
        local.tick(0.02f);
        EXPECT_EQ(p.enters, c.expectedEnters) << c.zoneBody << c.otherBody << c.kinematic;
    }
}

TEST_F(PhysicsTest, CallbacksSkipDisabledComponentsAndInactiveObjects) {
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 1.0f));
    Probe& off = probe(zone);
    Probe& on = probe(zone);
    off.setEnabled(false);
    GameObject& pet = body(sphere("pet", {0.5f, 0, 0}));
    steps(1);
    EXPECT_EQ(off.enters, 0);
    EXPECT_EQ(on.enters, 1);

    pet.setActive(false);
    steps(2);
    EXPECT_EQ(on.stays, 1) << "an inactive object's collider takes no part";
    pet.setActive(true);
    pet.get<Collider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(on.stays, 1) << "nor does a disabled collider";
    pet.get<Collider>()->setEnabled(true);
    steps(1);
    EXPECT_EQ(on.enters, 2);
}

// Two listeners on one zone: what the first does inside its enter callback decides whether the
// second, further down the same object, still hears about the pet.
TEST_F(PhysicsTest, ACallbackThatChangesTheWorldIsSeenByTheNextListener) {
    struct Case {
        const char* what;
        std::function<void(GameObject& zone, GameObject& pet)> act;
        int secondHears;
    } cases[] = {
        {"nothing", [](GameObject&, GameObject&) {}, 1},
        {"switches the zone off", [](GameObject& zone, GameObject&) { zone.setActive(false); }, 0},
        {"loads a scene at once, removing the pet",
         [](GameObject& zone, GameObject&) { zone.world().loadSceneNow("empty"); }, 0},
        {"switches the second listener off",
         [](GameObject& zone, GameObject&) { zone.components().back()->setEnabled(false); }, 0},
    };
    for (const Case& c : cases) {
        World world;
        world.registerScene("empty", [](World&) {});
        GameObject& zone = world.create("zone");
        zone.dontDestroyOnLoad();  // its listeners are read after the step
        zone.add<SphereCollider>().radius = 1.0f;
        zone.get<Collider>()->isTrigger = true;
        Probe& first = zone.add<Probe>();
        Probe& second = zone.add<Probe>();
        GameObject& pet = world.create("pet");
        pet.setPosition({0.5f, 0, 0});
        pet.add<SphereCollider>();
        pet.add<Rigidbody>();
        first.onEnter = [&] { c.act(zone, pet); };
        world.tick(0.02f);
        EXPECT_EQ(first.enters, 1) << c.what;
        EXPECT_EQ(second.enters, c.secondHears) << c.what;
    }
}

// ------------------------------------------------------------------ contacts

TEST_F(PhysicsTest, ContactBeginsOnceWhileTouchingAndAgainAfterSeparating) {
    GameObject& a = body(sphere("a", {0, 0, 0}));
    GameObject& b = body(sphere("b", {0.9f, 0, 0}));
    Probe& pa = probe(a);
    Probe& pb = probe(b);

    steps(5);  // pushed apart to just touching after the first step, and they stay in contact
    EXPECT_EQ(pa.contacts, 1);
    EXPECT_EQ(pb.contacts, 1);
    EXPECT_EQ(pa.lastCollision.gameObject, b.ref());
    EXPECT_EQ(pa.lastCollision.collider, b.ref());
    EXPECT_NEAR(pa.lastCollision.point.x, 0.45f, 1e-4f);  // midway through the 0.1 overlap

    b.setPosition({3, 0, 0});
    steps(1);
    b.setPosition({0.8f, 0, 0});
    steps(1);
    EXPECT_EQ(pa.contacts, 2);
    EXPECT_EQ(pb.contacts, 2);
}

// A round body on the x axis, as a pet of a crowd is to the physics.
GameObject& ballPet(World& world, const char* name, float x) {
    GameObject& o = world.create(name);
    o.setPosition({x, 0, 0});
    o.add<SphereCollider>();
    o.add<Rigidbody>();
    return o;
}

// Contacts nobody hears are kept by key only; a listener that joins a touching pair must not
// hear it begin, from either side, and hears the next real begin.
TEST_F(PhysicsTest, AListenerJoiningAnOldContactHearsNoBeginUntilItTouchesAgain) {
    for (bool onOlder : {true, false}) {
        World local;
        GameObject& a = ballPet(local, "a", 0);
        GameObject& b = ballPet(local, "b", 0.9f);
        for (int i = 0; i < 3; ++i) local.tick(0.02f);
        ASSERT_EQ(local.physics().stats().touchingPairs, 1u);
        Probe& p = (onOlder ? a : b).add<Probe>();
        for (int i = 0; i < 3; ++i) local.tick(0.02f);
        EXPECT_EQ(p.contacts, 0) << (onOlder ? "older" : "newer") << " side";
        b.setPosition({3, 0, 0});
        local.tick(0.02f);
        b.setPosition({0.8f, 0, 0});
        local.tick(0.02f);
        EXPECT_EQ(p.contacts, 1) << (onOlder ? "older" : "newer") << " side";
    }
}

// Two pets that have stood touching long enough to settle keep their pair from step to step.
// A listener joining one of them must still hear no begin for that old contact when the other
// pet later shifts a little without ever letting go, and must hear one once they part and meet.
TEST_F(PhysicsTest, AListenerJoiningASettledContactHearsNoBeginWhileItLasts) {
    for (bool onOlder : {true, false}) {
        World local;
        GameObject& a = ballPet(local, "a", 0);
        GameObject& b = ballPet(local, "b", 0.9f);
        for (int i = 0; i < 20; ++i) local.tick(0.02f);
        ASSERT_EQ(local.physics().stats().settledColliders, 2u);
        ASSERT_EQ(local.physics().stats().touchingPairs, 1u);
        Probe& p = (onOlder ? a : b).add<Probe>();
        for (int i = 0; i < 3; ++i) local.tick(0.02f);
        // Still touching (within the contact offset), but b has moved and is no longer settled.
        b.translateWorld({0.003f, 0, 0});
        for (int i = 0; i < 3; ++i) local.tick(0.02f);
        ASSERT_EQ(local.physics().stats().touchingPairs, 1u);
        EXPECT_EQ(p.contacts, 0) << (onOlder ? "older" : "newer") << " side";
        b.setPosition({3, 0, 0});
        local.tick(0.02f);
        b.setPosition({0.8f, 0, 0});
        local.tick(0.02f);
        EXPECT_EQ(p.contacts, 1) << (onOlder ? "older" : "newer") << " side";
    }
}

TEST_F(PhysicsTest, ContactNeedsANonKinematicBody) {
    enum Kind { Static, Kinematic, Dynamic };
    struct Case {
        Kind a, b;
        int expected;
    };
    const Case cases[] = {
        {Static, Kinematic, 0},  {Kinematic, Kinematic, 0}, {Static, Dynamic, 1},
        {Kinematic, Dynamic, 1}, {Dynamic, Dynamic, 1},
    };
    for (const Case& c : cases) {
        World local;
        auto make = [&](const char* name, Kind kind, float x) -> Probe& {
            GameObject& o = local.create(name);
            o.setPosition({x, 0, 0});
            o.add<SphereCollider>();
            if (kind != Static) o.add<Rigidbody>().isKinematic = kind == Kinematic;
            return o.add<Probe>();
        };
        Probe& pa = make("a", c.a, 0);
        Probe& pb = make("b", c.b, 0.7f);
        local.tick(0.02f);
        EXPECT_EQ(pa.contacts, c.expected) << c.a << " " << c.b;
        EXPECT_EQ(pb.contacts, c.expected) << c.a << " " << c.b;
    }
}

TEST_F(PhysicsTest, ContactOnAChildColliderNamesTheBodyAndTheCollider) {
    GameObject& pet = body(w.create("pet"));
    GameObject& head = w.create("head", pet.ref());
    head.setLocalPosition({0, 0, 1});
    head.add<SphereCollider>();
    GameObject& wall = box("wall", {0, 0, 1.9f}, {4, 2, 1});
    Probe& petProbe = probe(pet);
    Probe& headProbe = probe(head);
    Probe& wallProbe = probe(wall);

    steps(1);
    EXPECT_EQ(petProbe.contacts, 1) << "the body's object hears of its child's contact";
    EXPECT_EQ(headProbe.contacts, 1);
    EXPECT_EQ(wallProbe.contacts, 1);
    EXPECT_EQ(wallProbe.lastCollision.gameObject, pet.ref());
    EXPECT_EQ(wallProbe.lastCollision.collider, head.ref());
    EXPECT_EQ(petProbe.lastCollision.gameObject, wall.ref())
        << "a static other is named by its collider's object";
    // The whole body moved so that the child's sphere just touches the wall's face at z = 1.4.
    EXPECT_NEAR(pet.position().z, -0.1f, 1e-4f);
    EXPECT_NEAR(head.position().z, 0.9f, 1e-4f);
}

// ------------------------------------------------------------------ layers

TEST_F(PhysicsTest, LayerMatrixSilencesPushContactsAndTriggers) {
    PhysicsWorld& physics = w.physics();
    physics.setLayerCollision(8, 9, false);
    EXPECT_FALSE(physics.layersCollide(9, 8));
    EXPECT_TRUE(physics.layersCollide(8, 8));
    EXPECT_TRUE(physics.layersCollide(8, 10));

    GameObject& a = body(sphere("a", {0, 0, 0}));
    GameObject& b = body(sphere("b", {0.5f, 0, 0}));
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 2.0f));
    a.setLayer(8);
    b.setLayer(9);
    zone.setLayer(9);
    Probe& pa = probe(a);
    steps(2);
    EXPECT_EQ(pa.contacts, 0);
    EXPECT_EQ(pa.enters, 0);
    EXPECT_EQ(a.position(), Vec3::zero());
    EXPECT_EQ(b.position(), (Vec3{0.5f, 0, 0}));

    physics.setLayerCollision(9, 8, true);
    steps(1);
    EXPECT_EQ(pa.contacts, 1);
    EXPECT_EQ(pa.enters, 1);
    EXPECT_NEAR(distance(a.position(), b.position()), 1.0f, 1e-4f);
}

// ------------------------------------------------------------------ push-apart

TEST_F(PhysicsTest, OverlapIsSharedInverselyToMass) {
    enum Kind { Static, Kinematic, Dynamic };
    struct Case {
        float massA, massB;
        Kind kindB;
        float moveA, moveB;  // along x, for an overlap of 0.4
    };
    const Case cases[] = {
        {1, 3, Dynamic, -0.3f, 0.1f}, {3, 1, Dynamic, -0.1f, 0.3f},   {2, 2, Dynamic, -0.2f, 0.2f},
        {1, 1, Static, -0.4f, 0.0f},  {5, 1, Kinematic, -0.4f, 0.0f},
    };
    for (const Case& c : cases) {
        World local;
        GameObject& a = local.create("a");
        a.add<SphereCollider>();
        a.add<Rigidbody>().mass = c.massA;
        GameObject& b = local.create("b");
        b.setPosition({0.6f, 0, 0});
        b.add<SphereCollider>();
        if (c.kindB != Static) {
            Rigidbody& rb = b.add<Rigidbody>();
            rb.mass = c.massB;
            rb.isKinematic = c.kindB == Kinematic;
        }
        local.tick(0.02f);
        EXPECT_NEAR(a.position().x, c.moveA, 1e-5f) << c.massA << "/" << c.massB << " kind " << c.kindB;
        EXPECT_NEAR(b.position().x - 0.6f, c.moveB, 1e-5f)
            << c.massA << "/" << c.massB << " kind " << c.kindB;
        EXPECT_EQ(a.position().y, 0.0f);
    }
}

// A walker keeps its height: the push it gets loses its up-down part, and from inside a box it
// leaves through a side face even where the floor is nearer, while a body without the setting
// takes the whole push through the nearest face.
TEST_F(PhysicsTest, ABodyThatKeepsItsHeightIsPushedAcrossTheGroundOnly) {
    enum Other { Slab, Diagonal, Wall };
    struct Case {
        Other other;
        bool keepsHeight;
        Vec3 expected;  // where the pet at the origin ends up after one step
    };
    // From the origin: a slab whose top lies 0.2 into the pet; a sphere above and to the side
    // (centres 0.8485 apart, overlap 0.1515 along the diagonal); a wall from 0.3 below the pet's
    // centre up to 0.7 and from z -0.5 to 0.9, whose floor is nearer than its near side (0.5).
    const float diagonal = 0.1515f / std::sqrt(2.0f);
    const Case cases[] = {
        {Slab, false, {0, 0.2f, 0}},
        {Slab, true, {0, 0, 0}},
        {Diagonal, false, {-diagonal, -diagonal, 0}},
        {Diagonal, true, {-diagonal, 0, 0}},
        {Wall, false, {0, -0.8f, 0}},
        {Wall, true, {0, 0, -1.0f}},
    };
    for (const Case& c : cases) {
        World local;
        GameObject& pet = local.create("pet");
        pet.add<SphereCollider>().radius = 0.5f;
        pet.add<Rigidbody>().freezePositionY = c.keepsHeight;
        GameObject& other = local.create("other");
        if (c.other == Slab) {
            other.setPosition({0, -0.8f, 0});
            other.add<BoxCollider>().size = {4, 1, 4};
        } else if (c.other == Diagonal) {
            other.setPosition({0.6f, 0.6f, 0});
            other.add<SphereCollider>().radius = 0.5f;
        } else {
            other.setPosition({0, -0.3f, 0.2f});
            auto& wall = other.add<BoxCollider>();
            wall.size = {4, 1, 1.4f};
            wall.center = {0, 0.5f, 0};
        }
        local.tick(0.02f);
        const std::string what = std::to_string(int(c.other)) + (c.keepsHeight ? " keeps height" : " free");
        EXPECT_NEAR(pet.position().x, c.expected.x, 1e-4f) << what;
        EXPECT_NEAR(pet.position().y, c.expected.y, 1e-4f) << what;
        EXPECT_NEAR(pet.position().z, c.expected.z, 1e-4f) << what;
    }
}

// In a large crowd, pairs that share no body are pushed side by side, several at once; each must
// come out exactly as the same pair alone in its own world, where pairs are taken one by one,
// whatever its masses, kinds, sizes, collider offset or coincident centres. The chain shares its
// middle pet, and the star its first, so their second pair waits for the first. The table is laid out many
// times over to make the crowd large.
TEST_F(PhysicsTest, PairsPushedSideBySideComeOutExactlyAsEachAlone) {
    enum Kind { Static, Kinematic, Dynamic };
    struct Case {
        float massA, massB;
        Kind kindB;
        Vec3 b;  // b's position from a's
        float radiusB = 0.5f;
        Vec3 centreB;  // of b's collider, on b
        Vec3 third;    // from a's position, when a third pet touches b or a
    };
    const Case cases[] = {
        {1, 1, Dynamic, {0.6f, 0, 0}},
        {1, 3, Dynamic, {0.7f, 0, 0}},
        {3, 1, Dynamic, {0.55f, 0, 0.3f}},
        {2, 2, Dynamic, {0.9f, 0, 0}},
        {1, 1, Static, {0.6f, 0, 0}},
        {5, 1, Kinematic, {0.6f, 0, 0}},
        {1, 1, Dynamic, {0, 0, 0}},
        {1, 2, Dynamic, {5e-7f, 0, 0}},
        {1, 1, Dynamic, {0.4f, 0, 0}, 0.5f, {0.2f, 0, 0.1f}},
        {1, 1, Dynamic, {0.9f, 0, 0}, 0.45f},
        {1, 1, Dynamic, {1.2f, 0, 0}},
        {1, 4, Dynamic, {0.3f, 0.4f, 0}},
        {1, 1, Dynamic, {0.7f, 0, 0}, 0.5f, {}, {1.4f, 0, 0}},
        {1, 2, Dynamic, {0.8f, 0, 0}, 0.5f, {}, {-0.7f, 0, 0.2f}},
        {2, 1, Dynamic, {0, 0, -0.8f}},
    };
    constexpr size_t kCopies = 40;
    // No footprint is wider than a pet's, so both worlds file them in cells of one size and meet
    // each case's pairs in one order.
    // Each case far from the others, at the same place in both worlds.
    auto place = [&](World& w, const Case& c, size_t k) {
        const Vec3 at{10.0f * static_cast<float>(k / std::size(cases)), 0,
                      10.0f * static_cast<float>(k % std::size(cases))};
        std::vector<GameObject*> pets;
        GameObject& a = w.create("a");
        a.setPosition(at);
        a.add<SphereCollider>();
        a.add<Rigidbody>().mass = c.massA;
        pets.push_back(&a);
        GameObject& b = w.create("b");
        b.setPosition(at + c.b);
        SphereCollider& s = b.add<SphereCollider>();
        s.radius = c.radiusB;
        s.center = c.centreB;
        if (c.kindB != Static) {
            Rigidbody& rb = b.add<Rigidbody>();
            rb.mass = c.massB;
            rb.isKinematic = c.kindB == Kinematic;
        }
        pets.push_back(&b);
        if (c.third != Vec3{}) {
            GameObject& o = w.create("c");
            o.setPosition(at + c.third);
            o.add<SphereCollider>();
            o.add<Rigidbody>();
            pets.push_back(&o);
        }
        return pets;
    };
    World together;
    std::vector<std::vector<GameObject*>> side;
    const size_t count = kCopies * std::size(cases);
    for (size_t k = 0; k < count; ++k) side.push_back(place(together, cases[k % std::size(cases)], k));
    together.tick(0.02f);
    ASSERT_GT(together.physics().stats().candidatePairs, 512u);
    size_t before = 0;
    for (size_t k = 0; k < count; ++k) {
        World alone;
        // Coincident centres part in a direction chosen by the pair's colliders' serial numbers:
        // as many static colliders far away as came before make them the same.
        const bool coincident = cases[k % std::size(cases)].b.length() < 1e-6f;
        for (size_t i = 0; coincident && i < before; ++i) {
            GameObject& filler = alone.create("filler");
            filler.setPosition({1000.0f + 2.0f * static_cast<float>(i), 0, 0});
            filler.add<SphereCollider>();
        }
        before += side[k].size();
        std::vector<GameObject*> pets = place(alone, cases[k % std::size(cases)], k);
        alone.tick(0.02f);
        for (size_t i = 0; i < pets.size(); ++i) {
            EXPECT_EQ(pets[i]->position(), side[k][i]->position()) << "case " << k << " pet " << i;
        }
    }
    // The overlapping ones did move.
    EXPECT_NE(side[0][0]->position(), (Vec3{0, 0, 0}));
    EXPECT_NE(side[6][0]->position(), (Vec3{0, 0, 60}));
}

TEST_F(PhysicsTest, TurnedBoxPushesASphereOutThroughItsNearestFace) {
    // A wall 4 long and 1 thick, turned 45 degrees; a pet sits 0.2 inside its face.
    box("wall", {0, 0, 0}, {4, 1, 1}, 45.0f);
    Vec3 faceNormal = Quat::euler(0, 45, 0) * Vec3::forward();
    GameObject& pet = body(sphere("pet", faceNormal * 0.8f));
    steps(1);
    Vec3 p = pet.position();
    EXPECT_NEAR(dot(p, faceNormal), 1.0f, 1e-4f);
    EXPECT_NEAR(dot(p, Quat::euler(0, 45, 0) * Vec3::right()), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, BoxAgainstBoxSeparatesAlongTheAxisOfLeastOverlap) {
    struct Case {
        Vec3 cratePos;
        float crateYaw;
        bool touches;
        Vec3 expected;  // where the crate ends up
    };
    const Case cases[] = {
        {{1.7f, 0, 0.2f}, 0, true, {2.0f, 0, 0.2f}},  // 0.3 into the wall's side face
        {{0.3f, 0, 1.9f}, 0, true, {0.3f, 0, 2.0f}},  // 0.1 into its front face
        // Turned 45 degrees beside the corner: the bounds overlap but the boxes do not.
        {{1.95f, 0, 1.95f}, 45, false, {1.95f, 0, 1.95f}},
    };
    for (const Case& c : cases) {
        World local;
        GameObject& wall = local.create("wall");
        wall.add<BoxCollider>().size = {2, 2, 2};
        GameObject& crate = local.create("crate");
        crate.setPosition(c.cratePos);
        crate.setLocalEulerAngles({0, c.crateYaw, 0});
        crate.add<BoxCollider>().size = {2, 2, 2};
        crate.add<Rigidbody>();
        Probe& p = crate.add<Probe>();
        local.tick(0.02f);
        EXPECT_EQ(p.contacts, c.touches ? 1 : 0) << c.cratePos.x << "," << c.cratePos.z;
        EXPECT_NEAR(crate.position().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(crate.position().z, c.expected.z, 1e-4f);
    }
}

TEST_F(PhysicsTest, BoxesOnScaledObjectsUseTheWorldScale) {
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1});
    crate.setLocalScale({4, 1, 1});
    GameObject& pet = body(sphere("pet", {2.3f, 0, 0}));
    steps(1);
    EXPECT_NEAR(pet.position().x, 2.5f, 1e-4f);
}

TEST_F(PhysicsTest, CrowdRelaxesAndTheGridFindsExactlyTheTouchingPairs) {
    // Broad phase against brute force, with cells smaller than, equal to and larger than a pet.
    for (float cell : {0.7f, 1.0f, 2.0f, 5.0f}) {
        World local;
        local.physics().setCellSize(cell);
        local.physics().setSolverIterations(0);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-6.0f, 6.0f);
        std::vector<GameObject*> pets;
        for (int i = 0; i < 200; ++i) {
            GameObject& o = local.create("pet");
            o.setPosition({u(rng), 0, u(rng)});
            o.add<SphereCollider>();
            o.add<Rigidbody>();
            pets.push_back(&o);
        }
        size_t expected = 0;
        for (size_t i = 0; i < pets.size(); ++i)
            for (size_t j = i + 1; j < pets.size(); ++j)
                if (distance(pets[i]->position(), pets[j]->position()) < 1.0f + 0.01f) ++expected;
        local.tick(0.02f);
        EXPECT_EQ(local.physics().stats().touchingPairs, expected) << "cell " << cell;
        ASSERT_GT(expected, 100u);
    }

    // With the solver on, a packed crowd spreads out until hardly anything overlaps.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-4.0f, 4.0f);
    std::vector<GameObject*> pets;
    for (int i = 0; i < 150; ++i) {
        GameObject& o = body(sphere("pet", {u(rng), 0, u(rng)}));
        pets.push_back(&o);
    }
    steps(60);
    float worst = 0;
    for (size_t i = 0; i < pets.size(); ++i)
        for (size_t j = i + 1; j < pets.size(); ++j)
            worst = std::max(worst, 1.0f - distance(pets[i]->position(), pets[j]->position()));
    EXPECT_LT(worst, 0.05f);
}

// A herd packed a little tighter than it fits spreads out and then stands still: overlaps under a
// millimetre are not pushed, so the herd comes to rest within 150 steps and stays so, and all of
// it settles (the last ones to stand still do not wait for good for a rebuild).
TEST_F(PhysicsTest, APackedHerdComesToRestAndSettles) {
    const int count = 300;
    const std::vector<GameObject*> pets = packedHerd(count);
    steps(150);
    std::vector<Vec3> before;
    for (GameObject* p : pets) before.push_back(p->position());
    steps(100);
    int moved = 0;
    for (size_t i = 0; i < pets.size(); ++i) moved += !(pets[i]->position() == before[i]);
    EXPECT_EQ(moved, 0) << "pets still pushed after 150 steps";
    EXPECT_EQ(w.physics().stats().settledColliders, size_t(count));
}

// A pet pushed into a herd that has settled passes the push on through the settled pets within
// the same step: pairs of settled pets rest, but not once one of theirs has been moved.
TEST_F(PhysicsTest, APushIntoASettledHerdReachesTheSettledPetsBehindInTheSameStep) {
    const int count = 300;
    const std::vector<GameObject*> pets = packedHerd(count);
    steps(600);
    ASSERT_GE(w.physics().stats().settledColliders, size_t(count) * 9 / 10);
    // The pet furthest along x, and the neighbour it touches furthest behind it.
    GameObject* rim = pets[0];
    for (GameObject* p : pets)
        if (p->position().x > rim->position().x) rim = p;
    GameObject* behind = nullptr;
    for (GameObject* p : pets) {
        const Vec3 d = p->position() - rim->position();
        if (p != rim && d.length() < 1.001f && (!behind || d.x < (behind->position() - rim->position()).x))
            behind = p;
    }
    ASSERT_NE(behind, nullptr);
    const Vec3 rimBefore = rim->position(), behindBefore = behind->position();
    // Half a pet into the rim, on the line from the neighbour through it.
    const Vec3 out = (rimBefore - behindBefore).normalized();
    body(sphere("intruder", rimBefore + out * 0.5f));
    steps(1);
    ASSERT_GT(w.physics().stats().candidatePairs, 512u);  // the pushes go wave by wave
    EXPECT_LT((rim->position() - behindBefore).length(), (rimBefore - behindBefore).length() - 0.1f);
    EXPECT_NE(behind->position(), behindBefore) << "the push stopped at the rim for a step";
}

// Narrow footprints, footprints wider than a cell and settled ones each take their own path
// through the broad phase; together they must still find exactly the overlapping pairs, and rays
// must still find the nearest of them.
TEST_F(PhysicsTest, MixedSizesFindExactlyTheTouchingPairsAndTheNearestRayHit) {
    for (float cell : {0.5f, 1.0f, 2.0f}) {
        World local;
        local.physics().setCellSize(cell);
        local.physics().setSolverIterations(0);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-8.0f, 8.0f), size(0.1f, 1.4f);
        std::vector<GameObject*> all;
        std::vector<float> radii;
        for (int i = 0; i < 240; ++i) {
            GameObject& o = local.create("s" + std::to_string(i));
            o.setPosition({u(rng), 0, u(rng)});
            const float r = size(rng);
            o.add<SphereCollider>().radius = r;
            // A third are scenery, which settles after a few steps; the rest move every step.
            if (i % 3 != 0) o.add<Rigidbody>();
            all.push_back(&o);
            radii.push_back(r);
        }
        for (int step = 0; step < 12; ++step) {
            // The bodies wander a little, so they never settle.
            for (size_t i = 0; i < all.size(); ++i)
                if (i % 3 != 0) all[i]->translateWorld({u(rng) * 0.01f, 0, u(rng) * 0.01f});
            size_t expected = 0;
            for (size_t i = 0; i < all.size(); ++i)
                for (size_t j = i + 1; j < all.size(); ++j) {
                    if (i % 3 == 0 && j % 3 == 0) continue;  // two static colliders never meet
                    if (distance(all[i]->position(), all[j]->position()) < radii[i] + radii[j] + 0.01f)
                        ++expected;
                }
            local.tick(0.02f);
            ASSERT_EQ(local.physics().stats().touchingPairs, expected) << "cell " << cell << " step " << step;
        }
        EXPECT_GT(local.physics().stats().settledColliders, 0u) << "cell " << cell;
        EXPECT_GT(local.physics().stats().touchingPairs, 50u) << "cell " << cell;

        for (int k = 0; k < 40; ++k) {
            const Vec3 from{u(rng) * 1.5f, 0, u(rng) * 1.5f};
            const Vec3 dir = Vec3{u(rng), 0, u(rng)}.normalized();
            float best = 1e9f;
            GameObject* nearest = nullptr;
            for (size_t i = 0; i < all.size(); ++i) {
                // The first crossing of the ray with circle i, when the ray starts outside it.
                const Vec3 d = all[i]->position() - from;
                const float along = dot(d, dir), off2 = d.lengthSquared() - along * along;
                const float r2 = radii[i] * radii[i];
                if (d.lengthSquared() <= r2 || off2 > r2 || along < 0) continue;
                const float t = along - std::sqrt(r2 - off2);
                if (t < best) {
                    best = t;
                    nearest = all[i];
                }
            }
            auto hit = local.physics().raycast({from, dir}, 40.0f);
            ASSERT_EQ(hit.has_value(), nearest != nullptr && best <= 40.0f)
                << "cell " << cell << " ray " << k;
            if (hit) {
                EXPECT_NEAR(hit->distance, best, 1e-3f) << "cell " << cell << " ray " << k;
            }
        }
    }
}

TEST_F(PhysicsTest, GroundPlateLargerThanTheGridStillPushes) {
    box("ground", {0, -0.5f, 0}, {400, 1, 400});
    GameObject& pet = body(sphere("pet", {37, 0.3f, -120}));
    Probe& p = probe(pet);
    steps(2);
    EXPECT_NEAR(pet.position().y, 0.5f, 1e-4f);
    EXPECT_EQ(p.contacts, 1);
    auto hit = w.physics().raycast({{10, 5, 10}, {0, -1, 0}}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
}

// ------------------------------------------------------------------ colliders at rest

// Colliders that stop changing keep their last reading and their pairs; each kind of change
// must still be noticed once they have settled. A static trigger zone and a kinematic post are
// left alone until both are settled, then one thing changes.
TEST_F(PhysicsTest, SettledCollidersNoticeEveryKindOfChange) {
    struct Scene {
        World w;
        GameObject* zone = nullptr;
        GameObject* post = nullptr;
        GameObject* holder = nullptr;  // the zone's parent
        Probe* probe = nullptr;
    };
    struct Case {
        const char* what;
        float postX;  // 0.8 overlaps the zone, 4 does not
        bool bodyOn;
        std::function<void(Scene&)> change;
        bool reportsAfter;
    };
    const int kOtherLayer = 7;
    const std::vector<Case> cases = {
        {"post moved out", 0.8f, true,
         [](Scene& s) {
             s.post->setPosition({4, 0, 0});
         },
         false},
        {"post moved in", 4, true,
         [](Scene& s) {
             s.post->setPosition({0.8f, 0, 0});
         },
         true},
        {"zone's parent moved away", 0.8f, true,
         [](Scene& s) {
             s.holder->setPosition({-4, 0, 0});
         },
         false},
        {"zone's parent scaled up", 4, true,
         [](Scene& s) {
             s.holder->setLocalScale({4, 4, 4});
         },
         true},
        {"zone shrunk", 0.8f, true, [](Scene& s) { s.zone->get<SphereCollider>()->radius = 0.1f; }, false},
        {"zone grown", 4, true, [](Scene& s) { s.zone->get<SphereCollider>()->radius = 4; }, true},
        {"post's centre shifted in", 4, true,
         [](Scene& s) {
             s.post->get<SphereCollider>()->center = {-3.2f, 0, 0};
         },
         true},
        {"zone made solid", 0.8f, true, [](Scene& s) { s.zone->get<Collider>()->isTrigger = false; }, false},
        {"post's body switched off", 0.8f, true,
         [](Scene& s) { s.post->get<Rigidbody>()->setEnabled(false); }, false},
        {"post's body switched on", 0.8f, false, [](Scene& s) { s.post->get<Rigidbody>()->setEnabled(true); },
         true},
        {"post's body removed", 0.8f, true, [](Scene& s) { s.post->get<Rigidbody>()->destroySelf(); }, false},
        {"zone moved to a silent layer", 0.8f, true, [&](Scene& s) { s.zone->setLayer(kOtherLayer); }, false},
        {"layers silenced", 0.8f, true, [](Scene& s) { s.w.physics().setLayerCollision(0, 0, false); },
         false},
    };
    for (const Case& c : cases) {
        Scene s;
        s.w.physics().setLayerCollision(0, kOtherLayer, false);
        s.holder = &s.w.create("holder");
        s.zone = &s.w.create("zone", s.holder->ref());
        auto& zc = s.zone->add<SphereCollider>();
        zc.radius = 1;
        zc.isTrigger = true;
        s.probe = &s.zone->add<Probe>();
        s.post = &s.w.create("post");
        s.post->setPosition({c.postX, 0, 0});
        s.post->add<SphereCollider>().radius = 0.5f;
        auto& rb = s.post->add<Rigidbody>();
        rb.isKinematic = true;
        rb.setEnabled(c.bodyOn);
        for (int i = 0; i < 10; ++i) s.w.tick(0.02f);
        ASSERT_EQ(s.w.physics().stats().settledColliders, 2u) << c.what;
        bool reportsBefore = c.postX < 2 && c.bodyOn;
        ASSERT_EQ(s.probe->stays, reportsBefore ? 10 : 0) << c.what << ": settled pairs still report";

        c.change(s);
        s.w.tick(0.02f);  // a removed body is gone from the end of this frame
        int before = s.probe->stays;
        for (int i = 0; i < 3; ++i) s.w.tick(0.02f);
        EXPECT_EQ(s.probe->stays - before, c.reportsAfter ? 3 : 0) << c.what;
    }
}

// A new piece of scenery wider than a cell waits among the moving colliders until the settled
// set is next rebuilt, which a lone newcomer among many settled colliders does not bring about.
// While it waits, what it meets is kept from step to step: every pair must still be found, and
// each kind of change on either side must still be noticed.
TEST_F(PhysicsTest, SceneryWaitingToSettleKeepsItsPairsUntilEitherSideChanges) {
    struct Scene {
        World w;
        GameObject* zone = nullptr;   // a settled trigger area with a body, heard by a probe
        GameObject* piece = nullptr;  // the waiting scenery: reaches into the zone and the leader
        GameObject* leader = nullptr;
        Probe* zoneProbe = nullptr;
        Probe* leaderProbe = nullptr;
        GameObject& box(const char* name, Vec3 at, Vec3 size) {
            GameObject& o = w.create(name);
            o.setPosition(at);
            o.add<BoxCollider>().size = size;
            return o;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int staysPerStep;
    };
    const std::vector<Case> cases = {
        {"piece moved out of the zone",
         [](Scene& s) {
             s.piece->setPosition({3, 0, 6});
         },
         0},
        {"piece turned where it is",
         [](Scene& s) {
             s.piece->setLocalEulerAngles({0, 45, 0});
         },
         1},
        {"piece removed", [](Scene& s) { s.piece->destroy(); }, 0},
        {"zone moved away",
         [](Scene& s) {
             s.zone->setPosition({-10, 0, 0});
         },
         0},
        {"zone nudged, still over the piece",
         [](Scene& s) {
             s.zone->setPosition({0.2f, 0, 0});
         },
         1},
        {"zone made solid", [](Scene& s) { s.zone->get<Collider>()->isTrigger = false; }, 0},
        {"a second piece comes",
         [](Scene& s) {
             s.box("second", {0, 0, 3}, {1.5f, 1, 1.5f});
         },
         2},
    };
    for (const Case& c : cases) {
        Scene s;
        s.w.physics().setCellSize(1.0f);
        for (int i = 0; i < 40; ++i)
            s.box("filler", {40.0f + float(i % 8) * 3, 0, float(i / 8) * 3}, {1, 1, 1});
        s.zone = &s.box("zone", {0, 0, 0}, {5, 1, 5});
        s.zone->get<Collider>()->isTrigger = true;
        s.zone->add<Rigidbody>().isKinematic = true;
        s.zoneProbe = &s.zone->add<Probe>();
        for (int i = 0; i < 12; ++i) s.w.tick(0.02f);
        ASSERT_EQ(s.w.physics().stats().settledColliders, 41u);

        // The piece spans x 2.25 to 3.75; the leader, wider than a cell too, comes while the piece
        // waits, 0.35 inside it.
        s.piece = &s.box("piece", {3, 0, 0}, {1.5f, 1, 1.5f});
        const int staysBefore = s.zoneProbe->stays;
        for (int i = 0; i < 10; ++i) s.w.tick(0.02f);
        s.leader = &s.w.create("leader");
        s.leader->setPosition({4, 0, 0});
        s.leader->add<SphereCollider>().radius = 0.6f;
        s.leader->add<Rigidbody>();
        s.leaderProbe = &s.leader->add<Probe>();
        for (int i = 0; i < 10; ++i) s.w.tick(0.02f);
        ASSERT_EQ(s.w.physics().stats().settledColliders, 41u) << c.what << ": the piece still waits";
        ASSERT_EQ(s.zoneProbe->stays - staysBefore, 20) << c.what;
        EXPECT_EQ(s.zoneProbe->lastOther, s.piece->get<Collider>()) << c.what;
        EXPECT_NEAR(s.leader->position().x, 4.35f, 1e-4f) << c.what << ": pushed out of the piece";
        EXPECT_EQ(s.leaderProbe->contacts, 1) << c.what;
        EXPECT_EQ(s.leaderProbe->lastCollision.gameObject, s.piece->ref()) << c.what;
        auto down = s.w.physics().raycast({{3, 5, 0}, {0, -1, 0}}, 10.0f);
        ASSERT_TRUE(down) << c.what;
        EXPECT_EQ(down->object, s.piece->ref()) << c.what;
        auto along = s.w.physics().raycast({{10, 0, 0}, {-1, 0, 0}}, 20.0f);
        ASSERT_TRUE(along) << c.what;
        EXPECT_EQ(along->object, s.leader->ref()) << c.what;

        c.change(s);
        s.w.tick(0.02f);  // a removed piece is gone from the end of this frame
        const int before = s.zoneProbe->stays;
        for (int i = 0; i < 3; ++i) s.w.tick(0.02f);
        EXPECT_EQ(s.zoneProbe->stays - before, 3 * c.staysPerStep) << c.what;
    }
}

// A collider too large for the grid (a fence along the field) meets the settled colliders it
// overlaps from a list kept while it stays as it is; each kind of change on either side must
// still be noticed. Zone A stands on the fence, zone B beside it.
TEST_F(PhysicsTest, AnOversizedColliderKeepsItsSettledPairsUntilEitherSideChanges) {
    struct Scene {
        World w;
        GameObject* fence = nullptr;
        GameObject* a = nullptr;
        GameObject* b = nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int staysA, staysB;  // per step after the change
    };
    const std::vector<Case> cases = {
        {"fence moved under zone B",
         [](Scene& s) {
             s.fence->setPosition({0, 0, 4.2f});
         },
         0, 1},
        {"fence turned, still under zone A",
         [](Scene& s) {
             s.fence->setLocalEulerAngles({0, 2, 0});
         },
         1, 0},
        {"fence removed", [](Scene& s) { s.fence->destroy(); }, 0, 0},
        {"zone A moved off the fence",
         [](Scene& s) {
             s.a->setPosition({10, 0, 5});
         },
         0, 0},
        {"zone A nudged, still on it",
         [](Scene& s) {
             s.a->setPosition({10.2f, 0, 0.8f});
         },
         1, 0},
        {"zone B moved onto the fence",
         [](Scene& s) {
             s.b->setPosition({-20, 0, -0.8f});
         },
         1, 1},
        {"zone A made solid", [](Scene& s) { s.a->get<Collider>()->isTrigger = false; }, 0, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        s.w.physics().setCellSize(1.0f);
        s.fence = &s.w.create("fence");
        s.fence->add<BoxCollider>().size = {200, 1, 1};
        auto zoneAt = [&](Vec3 at) {
            GameObject& zone = s.w.create("zone");
            zone.setPosition(at);
            auto& collider = zone.add<SphereCollider>();
            collider.radius = 1;
            collider.isTrigger = true;
            zone.add<Rigidbody>().isKinematic = true;
            return &zone;
        };
        s.a = zoneAt({10, 0, 0.8f});
        s.b = zoneAt({-20, 0, 5});
        Probe& pa = s.a->add<Probe>();
        Probe& pb = s.b->add<Probe>();
        for (int i = 0; i < 12; ++i) s.w.tick(0.02f);
        ASSERT_EQ(s.w.physics().stats().oversized, 1u) << c.what;
        ASSERT_EQ(s.w.physics().stats().settledColliders, 2u) << c.what;
        ASSERT_EQ(pa.stays, 12) << c.what;
        ASSERT_EQ(pb.stays, 0) << c.what;

        c.change(s);
        s.w.tick(0.02f);  // a removed fence is gone from the end of this frame
        const int beforeA = pa.stays, beforeB = pb.stays;
        for (int i = 0; i < 3; ++i) s.w.tick(0.02f);
        EXPECT_EQ(pa.stays - beforeA, 3 * c.staysA) << c.what;
        EXPECT_EQ(pb.stays - beforeB, 3 * c.staysB) << c.what;
    }
}

TEST_F(PhysicsTest, ManyRemovalsRenumberWithoutLosingSettledPairsOrRays) {
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 1.0f));
    Probe& p = probe(zone);
    std::vector<GameObject*> filler;
    for (int i = 0; i < 200; ++i)
        filler.push_back(&sphere("filler", {20.0f + float(i % 20) * 2, 0, float(i / 20) * 2}));
    body(sphere("pet", {0.8f, 0, 0}), 1, true);
    GameObject& target = sphere("target", {0, 0, -6});
    steps(10);
    ASSERT_EQ(p.stays, 10);
    // Removing most colliders added before the pet renumbers the slots of all that remain.
    for (int i = 0; i < 150; ++i) filler[size_t(i)]->destroy();
    steps(3);
    EXPECT_EQ(p.stays, 13);
    EXPECT_EQ(w.physics().colliderCount(), 53u);
    auto hit = w.physics().raycast({{0, 0, -20}, {0, 0, 1}}, 30.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, target.ref());
    auto side = w.physics().raycast({{60, 0, 18}, {-1, 0, 0}}, 100.0f);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->object->name(), "filler") << "a filler left standing in the last row";
}

// ------------------------------------------------------------------ ray casts

TEST_F(PhysicsTest, RayHitsTheNearestColliderWithinItsLength) {
    GameObject& near = sphere("near", {5, 0, 0});
    sphere("far", {9, 0, 0});
    trigger(sphere("zone", {2, 0, 0}));
    box("crate", {12, 0, 0}, {1, 1, 1}, 45.0f);
    const Ray ray{{0, 0, 0}, {1, 0, 0}};

    auto hit = w.physics().raycast(ray, 100.0f);
    ASSERT_TRUE(hit) << "no step has run yet: the cast reads the transforms itself";
    EXPECT_EQ(hit->object, near.ref());
    EXPECT_EQ(hit->collider, near.get<Collider>());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-4f);

    EXPECT_FALSE(w.physics().raycast(ray, 4.4f)) << "nothing beyond the maximum length";
    auto withTriggers = w.physics().raycast(ray, 100.0f, kAllLayers, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->object->name(), "zone");

    near.setLayer(3);
    auto masked = w.physics().raycast(ray, 100.0f, ~(1u << 3));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->object->name(), "far");

    auto diagonalBox = w.physics().raycast({{12, 0, -5}, {0, 0, 1}}, 100.0f);
    ASSERT_TRUE(diagonalBox);
    EXPECT_NEAR(diagonalBox->distance, 5.0f - std::sqrt(0.5f), 1e-4f)
        << "the box is hit on its turned corner";

    EXPECT_FALSE(w.physics().raycast({{5, 0, 0}, {0, 0, 1}}, 100.0f))
        << "a ray from inside misses that collider";
}

TEST_F(PhysicsTest, RaysSeeMovesFromTheNextFrameOnAndAfterASync) {
    GameObject& target = sphere("target", {0, 0, 5});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    steps(1);
    ASSERT_TRUE(w.physics().raycast(ray, 10.0f));
    target.setPosition({20, 0, 5});
    w.physics().syncTransforms();
    EXPECT_FALSE(w.physics().raycast(ray, 10.0f));

    // Paused: no fixed step runs, the cast still follows the transforms frame by frame.
    w.time().timeScale = 0;
    target.setPosition({0, 0, 3});
    w.tick(0.02f);
    auto hit = w.physics().raycast(ray, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);

    GameObject& blocker = sphere("blocker", {0, 0, 1.5f});
    hit = w.physics().raycast(ray, 10.0f);
    ASSERT_TRUE(hit) << "an added collider is seen at once";
    EXPECT_EQ(hit->object, blocker.ref());
}

TEST_F(PhysicsTest, LongRaysOverASparseFieldFindTheirTarget) {
    sphere("a", {-500, 0, 300});
    GameObject& b = sphere("b", {400, 0, -250});
    sphere("c", {0, 0, 0});
    Vec3 from{-400, 0, 400};
    Ray ray{from, (b.position() - from).normalized()};
    auto hit = w.physics().raycast(ray, 5000.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, b.ref());
}

// ------------------------------------------------------------------ order and life

TEST_F(PhysicsTest, EventsComeInTheOrderCollidersWereAdded) {
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 10.0f));
    Probe& p = probe(zone);
    // Spread over many cells, added in an order unrelated to where they are.
    const float xs[] = {8, -8, 3, -1, 6, -5};
    for (int i = 0; i < 6; ++i) body(sphere("pet" + std::to_string(i), {xs[i], 0, xs[5 - i] * 0.5f}));
    steps(1);
    EXPECT_EQ(p.others, (std::vector<std::string>{"pet0", "pet1", "pet2", "pet3", "pet4", "pet5"}));
}

TEST_F(PhysicsTest, SceneLoadedInsideACallbackDropsThePendingEventsOfItsObjects) {
    w.registerScene("empty", [](World&) {});
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 2.0f));
    zone.dontDestroyOnLoad();
    Probe& p = probe(zone);
    body(sphere("first", {0.5f, 0, 0}));
    body(sphere("second", {-0.5f, 0, 0}));
    p.onEnter = [&] {
        p.onEnter = nullptr;
        w.loadSceneNow("empty");  // removes both pets at once, with their pending events queued
    };
    steps(1);
    EXPECT_EQ(p.enters, 1);
    EXPECT_EQ(p.stays, 0);
    EXPECT_EQ(w.physics().colliderCount(), 1u);
    steps(1);
    EXPECT_EQ(p.stays, 0);
}

TEST_F(PhysicsTest, CollidersAddedInACallbackJoinTheNextStep) {
    GameObject& zone = trigger(sphere("zone", {0, 0, 0}, 2.0f));
    Probe& p = probe(zone);
    body(sphere("pet", {0.5f, 0, 0}));
    p.onEnter = [&] {
        p.onEnter = nullptr;
        body(sphere("spawned", {-0.5f, 0, 0}));
    };
    steps(1);
    EXPECT_EQ(p.others, (std::vector<std::string>{"pet"}));
    steps(1);
    EXPECT_EQ(p.others, (std::vector<std::string>{"pet", "spawned"}));
}

TEST_F(PhysicsTest, ANewColliderWhereARemovedOneTouchedStartsAFreshContact) {
    GameObject& a = body(sphere("a", {0, 0, 0}));
    Probe& pa = probe(a);
    GameObject& b = body(sphere("b", {0.9f, 0, 0}));
    steps(1);
    ASSERT_EQ(pa.contacts, 1);
    Vec3 where = b.position();
    b.destroy();
    steps(1);
    GameObject& c = body(sphere("c", where));
    steps(1);
    EXPECT_EQ(pa.contacts, 2);
    EXPECT_EQ(pa.lastCollision.gameObject, c.ref());

    // Removing the body alone leaves a static collider behind.
    c.get<Rigidbody>()->destroySelf();
    Vec3 cPos = a.position() + Vec3{0.5f, 0, 0};
    c.setPosition(cPos);
    steps(2);
    EXPECT_EQ(c.position(), cPos) << "c is static now";
    EXPECT_NEAR(distance(a.position(), c.position()), 1.0f, 1e-4f);
}

// Worker threads share out the readings and the pair search; every pose, contact and callback
// must come out exactly as on one thread.
TEST_F(PhysicsTest, WorkerThreadsGiveExactlyTheOneThreadResult) {
    struct Run {
        std::vector<Vec3> positions;
        std::vector<int> contacts;
        size_t touching = 0, candidates = 0;
    };
    auto run = [](int threads) {
        World local;
        local.physics().setWorkerThreads(threads);
        local.physics().setWorkerThreadsFrom(1000);
        local.physics().setCellSize(1.0f);
        std::mt19937 rng(5);
        // Enough colliders for the step to share its work out, as packed as a crowd.
        std::uniform_real_distribution<float> u(-17.5f, 17.5f), size(0.25f, 0.35f);
        std::vector<GameObject*> all;
        std::vector<Probe*> probes;
        GameObject& holder = local.create("holder");
        for (int i = 0; i < 2800; ++i) {
            // Pets under a plain holder, leaders at the root, and a few under a moved parent.
            GameObject* parent = i % 50 == 0 ? nullptr : &holder;
            GameObject& o = local.create("p" + std::to_string(i), parent ? parent->ref() : ObjectRef{});
            o.setPosition({u(rng), 0, u(rng)});
            o.add<SphereCollider>().radius = i % 50 == 0 ? 0.6f : size(rng);
            o.add<Rigidbody>().mass = i % 50 == 0 ? 5.0f : 1.0f;
            if (i % 50 == 0) probes.push_back(&o.add<Probe>());
            all.push_back(&o);
        }
        GameObject& moved = local.create("moved");
        moved.setPosition({3, 0, -2});
        moved.setLocalEulerAngles({0, 30, 0});
        for (int i = 0; i < 20; ++i) {
            GameObject& o = local.create("deep" + std::to_string(i), moved.ref());
            o.setLocalPosition({u(rng) * 0.3f, 0, u(rng) * 0.3f});
            o.add<SphereCollider>().radius = 0.3f;
            o.add<Rigidbody>();
            all.push_back(&o);
        }
        for (int step = 0; step < 30; ++step) {
            for (size_t i = 0; i < all.size(); i += 7) all[i]->translateWorld({0.05f, 0, -0.03f});
            local.tick(0.02f);
        }
        Run r;
        for (GameObject* o : all) r.positions.push_back(o->position());
        for (Probe* p : probes) r.contacts.push_back(p->contacts);
        r.touching = local.physics().stats().touchingPairs;
        r.candidates = local.physics().stats().candidatePairs;
        return r;
    };
    const Run one = run(0);
    const Run many = run(3);
    ASSERT_GT(one.touching, 1000u);
    EXPECT_EQ(one.touching, many.touching);
    EXPECT_EQ(one.candidates, many.candidates);
    EXPECT_EQ(one.contacts, many.contacts);
    ASSERT_EQ(one.positions.size(), many.positions.size());
    size_t differing = 0;
    for (size_t i = 0; i < one.positions.size(); ++i) differing += !(one.positions[i] == many.positions[i]);
    EXPECT_EQ(differing, 0u);
}

// A field of root pets, as the game's herds stand: the reading jobs take in and file the movers
// themselves, and pets that stand still settle and later leave the settled ones when pushed. Long
// enough for the herds to come to rest, so the settled set is rebuilt for every reason it has.
TEST_F(PhysicsTest, WorkerThreadsGiveTheOneThreadResultForSettlingRootPets) {
    struct Run {
        std::vector<Vec3> positions;
        size_t touching = 0, candidates = 0, settled = 0, rebuilds = 0;
    };
    auto run = [](int threads) {
        World local;
        local.physics().setWorkerThreads(threads);
        local.physics().setWorkerThreadsFrom(1000);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<GameObject*> pets;
        // Packed herds that keep shifting, and a sparse field whose pets stand apart and settle.
        for (int i = 0; i < 3200; ++i) {
            GameObject& o = local.create("pet");
            if (i % 2 == 0) {
                const float herd = float(i % 8), r = 6.0f * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
                o.setPosition({herd * 20.0f + r * std::cos(a), 0, r * std::sin(a)});
            } else {
                o.setPosition({float(i % 40) * 2.5f, 0, 30.0f + float(i / 40) * 2.5f});
            }
            o.add<SphereCollider>().radius = 0.5f;
            o.add<Rigidbody>();
            pets.push_back(&o);
        }
        for (int step = 0; step < 300; ++step) {
            // Now and then some standing pets are moved, so settled ones leave and come back.
            if (step % 13 == 12)
                for (size_t i = 1; i < pets.size(); i += 97) pets[i]->translateWorld({0.3f, 0, 0.2f});
            local.tick(0.02f);
        }
        Run r;
        for (GameObject* o : pets) r.positions.push_back(o->position());
        const PhysicsStats& stats = local.physics().stats();
        r.touching = stats.touchingPairs;
        r.candidates = stats.candidatePairs;
        r.settled = stats.settledColliders;
        r.rebuilds = stats.settledRebuilds;
        return r;
    };
    const Run one = run(0);
    const Run many = run(3);
    ASSERT_GT(one.touching, 1000u);
    ASSERT_GT(one.settled, 500u);
    EXPECT_EQ(one.touching, many.touching);
    EXPECT_EQ(one.candidates, many.candidates);
    EXPECT_EQ(one.settled, many.settled);
    EXPECT_EQ(one.rebuilds, many.rebuilds);
    ASSERT_EQ(one.positions.size(), many.positions.size());
    size_t differing = 0;
    for (size_t i = 0; i < one.positions.size(); ++i) differing += !(one.positions[i] == many.positions[i]);
    EXPECT_EQ(differing, 0u);
}

TEST_F(PhysicsTest, SameSeedSameCrowd) {
    auto run = [](uint64_t seed) {
        World local(seed);
        std::vector<GameObject*> pets;
        for (int i = 0; i < 120; ++i) {
            GameObject& o = local.create("pet");
            o.setPosition({local.random().range(-3.0f, 3.0f), 0, local.random().range(-3.0f, 3.0f)});
            o.add<SphereCollider>();
            o.add<Rigidbody>().mass = local.random().range(1.0f, 3.0f);
            pets.push_back(&o);
        }
        for (int i = 0; i < 10; ++i) local.tick(0.02f);
        std::vector<Vec3> out;
        for (GameObject* o : pets) out.push_back(o->position());
        return out;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

}  // namespace
}  // namespace hr::test
