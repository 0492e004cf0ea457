// The engine contract: look-ups, removal timing, messages, templates, scenes and the frame order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

std::vector<std::string>* gJournal = nullptr;

// Records its lifecycle calls into the journal, tagged with its object's name.
class Probe : public Behaviour<Probe> {
public:
    int pings = 0;
    int lastInt = 0;
    std::string lastText;
    Vec3 lastVec;
    Color lastColor;
    ObjectRef partner;  // remapped when the probe is copied inside a template

    static void messages(MessageTable<Probe>& t) {
        t.on("Ping", &Probe::Ping);
        t.on("TakeInt", &Probe::TakeInt);
        t.on("TakeText", &Probe::TakeText);
        t.on("TakeVec", &Probe::TakeVec);
        t.on("TakeColor", &Probe::TakeColor);
    }
    void Ping() { ++pings; }
    void TakeInt(int v) { lastInt = v; }
    void TakeText(const std::string& v) { lastText = v; }
    void TakeVec(Vec3 v) { lastVec = v; }
    void TakeColor(Color c) { lastColor = c; }

    void Awake() override { note("Awake"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void FixedUpdate() override { note("FixedUpdate"); }

private:
    void note(const char* what) {
        if (gJournal) gJournal->push_back(gameObject().name() + "." + what);
    }
};

// A second component on the same object that also answers "Ping".
class Echo : public Behaviour<Echo> {
public:
    int pings = 0;
    static void messages(MessageTable<Echo>& t) { t.on("Ping", &Echo::Ping); }
    void Ping() { ++pings; }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }
    int count(const std::string& entry) const {
        return int(std::count(journal.begin(), journal.end(), entry));
    }

    std::vector<std::string> journal;
    World world{7};
};

TEST_F(WorldTest, LookUpsFindActiveLiveObjectsOnly) {
    GameObject& a = world.create("Thing");
    a.setTag("Respawn");
    GameObject& parent = world.create("Parent");
    GameObject& child = world.create("Child", parent.ref());
    child.setTag("Respawn");
    world.createTemplate("Thing").setTag("Respawn");

    EXPECT_EQ(world.find("Thing"), a.ref());
    EXPECT_EQ(world.findAllWithTag("Respawn").size(), 2u);

    a.setActive(false);
    parent.setActive(false);  // the child is inactive in the hierarchy too
    EXPECT_FALSE(world.find("Thing"));
    EXPECT_FALSE(world.find("Child"));
    EXPECT_TRUE(world.findAllWithTag("Respawn").empty());

    parent.setActive(true);
    EXPECT_EQ(world.find("Child"), child.ref());
    child.setTag("Untagged");
    EXPECT_TRUE(world.findAllWithTag("Respawn").empty());
}

TEST_F(WorldTest, LookUpFindsTheOldestOfAName) {
    GameObject& first = world.create("ADS");
    world.create("filler").destroy();
    world.tick(0.01f);  // frees a slot that the next object may reuse
    world.create("ADS");
    EXPECT_EQ(world.find("ADS"), first.ref());
}

TEST_F(WorldTest, RemovalTakesEffectAtTheEndOfTheFrame) {
    GameObject& target = world.create("Target");
    Probe& probe = target.add<Probe>();
    ObjectRef ref = target.ref();

    world.destroy(ref);
    // Still there for the rest of the frame: found, and messages are delivered.
    EXPECT_TRUE(ref.alive());
    EXPECT_EQ(world.find("Target"), ref);
    EXPECT_TRUE(ref->sendMessage("Ping"));
    EXPECT_EQ(probe.pings, 1);

    world.tick(0.016f);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(world.find("Target"));
}

TEST_F(WorldTest, RemovingAParentRemovesItsChildren) {
    GameObject& parent = world.create("P");
    ObjectRef child = world.create("C", parent.ref()).ref();
    parent.destroy();
    world.tick(0.016f);
    EXPECT_FALSE(child.alive());
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(WorldTest, DelayedRemovalCountsGameTimeAndStandsStillWhilePaused) {
    ObjectRef ref = world.create("Effect").ref();
    world.destroy(ref, 1.0f);
    for (int i = 0; i < 5; ++i) world.tick(0.1f);
    EXPECT_TRUE(ref.alive());

    world.time().timeScale = 0;
    for (int i = 0; i < 100; ++i) world.tick(0.1f);  // ten real seconds, no game time
    EXPECT_TRUE(ref.alive());

    world.time().timeScale = 1;
    for (int i = 0; i < 4; ++i) world.tick(0.1f);
    EXPECT_TRUE(ref.alive());
    world.tick(0.11f);
    EXPECT_FALSE(ref.alive());
}

TEST_F(WorldTest, HandleToARemovedObjectReadsAsGoneAndCallsDoNothing) {
    ObjectRef ref = world.create("Gone").ref();
    ref->destroy();
    world.tick(0.016f);
    // A new object may take the freed slot; the old handle must not reach it.
    GameObject& reuse = world.create("New");
    EXPECT_EQ(reuse.ref().index(), ref.index());
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(ref.get(), nullptr);

    ref->setPosition({1, 2, 3});
    ref->setActive(false);
    ref->setName("Hijack");
    ref->setParent(reuse.ref());
    EXPECT_FALSE(ref->sendMessage("Ping"));
    EXPECT_EQ(ref->get<Probe>(), nullptr);
    ref->add<Probe>();  // accepted and dropped: no crash
    EXPECT_EQ(ref->get<Probe>(), nullptr);
    EXPECT_EQ(reuse.name(), "New");
    EXPECT_TRUE(reuse.children().empty());
    EXPECT_TRUE(world.find("New"));
}

TEST_F(WorldTest, MessagesReachEveryComponentWithTheHandler) {
    GameObject& o = world.create("Receiver");
    Probe& p = o.add<Probe>();
    Echo& e = o.add<Echo>();
    EXPECT_TRUE(o.sendMessage("Ping"));
    EXPECT_EQ(p.pings, 1);
    EXPECT_EQ(e.pings, 1);

    o.sendMessage("TakeInt", 42);
    o.sendMessage("TakeText", std::string("+10"));
    o.sendMessage("TakeVec", Vec3{1, 2, 3});
    o.sendMessage("TakeColor", Color{0.1f, 0.2f, 0.3f, 0.7f});
    EXPECT_EQ(p.lastInt, 42);
    EXPECT_EQ(p.lastText, "+10");
    EXPECT_EQ(p.lastVec, (Vec3{1, 2, 3}));
    EXPECT_EQ(p.lastColor, (Color{0.1f, 0.2f, 0.3f, 0.7f}));

    // Unknown names do nothing; an argument of the wrong kind is not delivered.
    EXPECT_FALSE(o.sendMessage("NoSuchMethod", 5));
    o.sendMessage("TakeInt", std::string("text"));
    EXPECT_EQ(p.lastInt, 42);

    o.setActive(false);
    EXPECT_FALSE(o.sendMessage("Ping"));
    EXPECT_EQ(p.pings, 1);
}

TEST_F(WorldTest, TemplateCopyRemapsInternalReferences) {
    GameObject& tpl = world.createTemplate("Pet");
    GameObject& body = world.create("Body", tpl.ref());
    GameObject& outside = world.create("Leader");
    Probe& rootProbe = tpl.add<Probe>();
    rootProbe.partner = body.ref();  // points inside the tree
    Probe& bodyProbe = body.add<Probe>();
    bodyProbe.partner = outside.ref();  // points outside the tree

    EXPECT_TRUE(journal.empty()) << "templates never wake";
    ObjectRef copy = world.instantiate(tpl.ref(), {5, 0, 5}, Quat::identity());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Pet(Clone)");
    EXPECT_EQ(copy->position(), (Vec3{5, 0, 5}));
    ObjectRef copiedBody = copy->findChild("Body");
    ASSERT_TRUE(copiedBody);
    EXPECT_NE(copiedBody, body.ref());
    EXPECT_EQ(copy->get<Probe>()->partner, copiedBody);
    EXPECT_EQ(copiedBody->get<Probe>()->partner, outside.ref());
    EXPECT_EQ(count("Pet(Clone).Awake"), 1);
    EXPECT_EQ(count("Body.Awake"), 1);
    // The template itself stays out of look-ups.
    EXPECT_EQ(world.find("Body"), copiedBody);
}

// Holds its links in a struct it copies by assignment: its scratch buffer is its own and not
// copyable, so the copy constructor is written out.
class Harness : public Behaviour<Harness> {
public:
    struct Links {
        ObjectRef lead;
        std::array<ObjectRef, 2> wheels;
        ObjectRef outside;
    };
    Links links;
    std::vector<ObjectRef> spares = std::vector<ObjectRef>(2);  // sized, so copying assigns
    std::unique_ptr<int> scratch = std::make_unique<int>(0);

    Harness() = default;
    Harness(const Harness& other) : Behaviour(other) {
        links = other.links;
        spares = other.spares;
    }
};

TEST_F(WorldTest, TemplateCopyRemapsReferencesCopiedByAssignment) {
    GameObject& tpl = world.createTemplate("Cart");
    GameObject& horse = world.create("Horse", tpl.ref());
    GameObject& front = world.create("Front", tpl.ref());
    GameObject& back = world.create("Back", tpl.ref());
    GameObject& road = world.create("Road");
    Harness& harness = tpl.add<Harness>();
    harness.links = {horse.ref(), {front.ref(), back.ref()}, road.ref()};
    harness.spares = {back.ref(), road.ref()};

    for (ObjectRef original : {tpl.ref(), world.instantiate(tpl.ref())}) {
        ObjectRef copy = world.instantiate(original);
        ASSERT_TRUE(copy);
        const Harness* copied = copy->get<Harness>();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->links.lead, copy->findChild("Horse"));
        EXPECT_EQ(copied->links.wheels[0], copy->findChild("Front"));
        EXPECT_EQ(copied->links.wheels[1], copy->findChild("Back"));
        EXPECT_EQ(copied->spares, (std::vector<ObjectRef>{copy->findChild("Back"), road.ref()}));
        EXPECT_EQ(copied->links.outside, road.ref()) << "a reference out of the tree stays";
    }
    // The original keeps its own references.
    EXPECT_EQ(harness.links.lead, horse.ref());
    EXPECT_EQ(harness.spares.front(), back.ref());
}

TEST_F(WorldTest, TemplateCopyRemapsReferencesWhateverOrderTheTreeWasMadeIn) {
    // Parts made before their holder and hung under it in another order: the tree's walk meets
    // them in neither the order they were made nor the reverse.
    std::vector<GameObject*> parts;
    for (const char* name : {"A", "B", "C", "D", "E"}) parts.push_back(&world.create(name));
    GameObject& tpl = world.createTemplate("Rig");
    for (int i : {3, 0, 4}) parts[size_t(i)]->setParent(tpl.ref(), false);
    parts[1]->setParent(parts[4]->ref(), false);
    parts[2]->setParent(parts[3]->ref(), false);
    Harness& harness = tpl.add<Harness>();
    harness.links = {parts[2]->ref(), {parts[1]->ref(), parts[4]->ref()}, parts[0]->ref()};
    harness.spares = {parts[3]->ref(), tpl.ref()};

    ObjectRef copy = world.instantiate(tpl.ref());
    ASSERT_TRUE(copy);
    const Harness* copied = copy->get<Harness>();
    ASSERT_NE(copied, nullptr);
    ObjectRef d = copy->findChild("D"), e = copy->findChild("E");
    EXPECT_EQ(copied->links.lead, d->findChild("C"));
    EXPECT_EQ(copied->links.wheels[0], e->findChild("B"));
    EXPECT_EQ(copied->links.wheels[1], e);
    EXPECT_EQ(copied->links.outside, copy->findChild("A"));
    EXPECT_EQ(copied->spares, (std::vector<ObjectRef>{d, copy}));
}

TEST_F(WorldTest, CopyOfAnInactiveObjectWakesWhenActivated) {
    GameObject& tpl = world.createTemplate("Pooled");
    tpl.add<Probe>();
    tpl.setActive(false);
    ObjectRef copy = world.instantiate(tpl.ref(), {}, Quat::identity());
    EXPECT_EQ(count("Pooled(Clone).Awake"), 0);
    copy->setActive(true);
    EXPECT_EQ(count("Pooled(Clone).Awake"), 1);
    world.tick(0.016f);
    EXPECT_EQ(count("Pooled(Clone).Start"), 1);
}

TEST_F(WorldTest, SceneLoadWakesEveryObjectBeforeAnyStart) {
    world.registerScene("s", [](World& w) {
        for (const char* name : {"A", "B", "C"}) w.create(name).add<Probe>();
    });
    world.loadSceneNow("s");
    world.tick(0.016f);
    ASSERT_GE(journal.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(journal[size_t(i)].find(".Awake"), std::string::npos) << journal[size_t(i)];
    EXPECT_EQ(count("A.Start") + count("B.Start") + count("C.Start"), 3);
}

// Keeps the first copy of itself across scene loads and removes any later one, as "ADS" does.
class Singleton : public Behaviour<Singleton> {
public:
    static inline ObjectRef first;
    void Awake() override {
        if (first) {
            gameObject().destroy();
            return;
        }
        first = objectRef();
        gameObject().dontDestroyOnLoad();
    }
    int served = 0;
    static void messages(MessageTable<Singleton>& t) { t.on("Serve", &Singleton::Serve); }
    void Serve() { ++served; }
};

TEST_F(WorldTest, SurvivorStaysAndALaterCopyRemovesItself) {
    Singleton::first = {};
    world.registerScene("menu", [](World& w) {
        w.create("ADS").add<Singleton>();
        w.create("MenuOnly");
    });
    world.registerScene("game", [](World& w) {
        w.create("ADS").add<Singleton>();
        w.create("GameOnly");
    });
    world.loadSceneNow("menu");
    ObjectRef original = world.find("ADS");
    world.loadScene("game");
    EXPECT_EQ(world.activeScene(), "menu") << "a load waits for the end of the frame";
    world.tick(0.016f);
    EXPECT_EQ(world.activeScene(), "game");
    EXPECT_FALSE(world.find("MenuOnly"));
    EXPECT_TRUE(world.find("GameOnly"));
    EXPECT_EQ(world.find("ADS"), original) << "the look-up finds the first";
    world.tick(0.016f);
    int ads = 0;
    world.forEachObject([&](GameObject& o) { ads += o.name() == "ADS"; });
    EXPECT_EQ(ads, 1);
    original->sendMessage("Serve");
    EXPECT_EQ(original->get<Singleton>()->served, 1);
    Singleton::first = {};
}

TEST_F(WorldTest, FrameOrderAndFixedSteps) {
    world.create("X").add<Probe>();
    journal.clear();
    world.tick(0.02f);  // exactly one fixed step; Start comes after it, so no FixedUpdate yet
    EXPECT_EQ(journal, (std::vector<std::string>{"X.Start", "X.Update", "X.LateUpdate"}));
    journal.clear();
    world.tick(0.05f);  // two fixed steps, a remainder of 0.01 s carried over
    EXPECT_EQ(journal,
              (std::vector<std::string>{"X.FixedUpdate", "X.FixedUpdate", "X.Update", "X.LateUpdate"}));
    journal.clear();
    world.tick(0.01f);
    EXPECT_EQ(count("X.FixedUpdate"), 1);
    journal.clear();
    world.time().timeScale = 0;
    world.tick(0.5f);
    EXPECT_EQ(count("X.FixedUpdate"), 0) << "a paused game takes no fixed steps";
    EXPECT_EQ(count("X.Update"), 1);
}

TEST_F(WorldTest, TimeIsScaledCappedAndUnscaledKept) {
    world.time().timeScale = 0.5f;
    world.tick(0.1f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
    world.tick(5.0f);  // a long stall is capped
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, world.time().maximumDeltaTime);
}

TEST_F(WorldTest, DisabledComponentAndInactiveObjectGetNoFrames) {
    GameObject& a = world.create("A");
    Probe& pa = a.add<Probe>();
    GameObject& b = world.create("B");
    b.add<Probe>();
    world.tick(0.016f);
    journal.clear();
    pa.setEnabled(false);
    b.setActive(false);
    world.tick(0.016f);
    EXPECT_TRUE(journal.empty());

    // Back on: frames resume, also for a child whose parent was the one switched off.
    GameObject& child = world.create("Kid", b.ref());
    child.add<Probe>();
    pa.setEnabled(true);
    b.setActive(true);
    world.tick(0.016f);
    EXPECT_EQ(count("A.Update"), 1);
    EXPECT_EQ(count("B.Update"), 1);
    EXPECT_EQ(count("Kid.Awake"), 1);
    EXPECT_EQ(count("Kid.Start"), 1);
    EXPECT_EQ(count("Kid.Update"), 1);
}

// Switches other objects on or off from its Update, as a crowd does with its pooled pets.
class Switcher : public Behaviour<Switcher> {
public:
    std::vector<ObjectRef> on, off;
    void Update() override {
        for (ObjectRef& r : on) r->setActive(true);
        for (ObjectRef& r : off) r->setActive(false);
        on.clear();
        off.clear();
    }
};

TEST_F(WorldTest, ObjectsSwitchedDuringTheWalkRunOrNotInThatSameFrame) {
    // A big pool with few active members: the frame walks only the active ones, yet an object
    // switched on by an earlier component still runs in that frame and one switched off does not.
    Switcher& switcher = world.create("Switcher").add<Switcher>();
    std::vector<GameObject*> pool;
    for (int i = 0; i < 20; ++i) {
        GameObject& o = world.create("Pet" + std::to_string(i));
        o.add<Probe>();
        pool.push_back(&o);
    }
    world.tick(0.016f);  // every probe starts
    for (int i = 2; i < 20; ++i) pool[size_t(i)]->setActive(false);
    world.tick(0.016f);
    journal.clear();

    switcher.on = {pool[9]->ref(), pool[15]->ref()};
    switcher.off = {pool[1]->ref()};
    world.tick(0.016f);
    EXPECT_EQ(count("Pet0.Update"), 1);
    EXPECT_EQ(count("Pet1.Update"), 0);
    EXPECT_EQ(count("Pet9.Update"), 1);
    EXPECT_EQ(count("Pet15.Update"), 1);
    EXPECT_EQ(count("Pet3.Update"), 0);

    journal.clear();
    world.tick(0.016f);
    std::vector<std::string> updates;
    for (const std::string& e : journal)
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_EQ(updates, (std::vector<std::string>{"Pet0.Update", "Pet9.Update", "Pet15.Update"}));

    // Switched on behind the walk (by a component after it), a pet waits for the next frame; one
    // switched off, then on again ahead of the walk, runs once.
    Switcher& late = world.create("LateSwitcher").add<Switcher>();
    world.tick(0.016f);  // the late switcher starts
    journal.clear();
    late.on = {pool[5]->ref()};
    pool[15]->setActive(false);
    switcher.on = {pool[15]->ref()};
    world.tick(0.016f);
    EXPECT_EQ(count("Pet5.Update"), 0);
    EXPECT_EQ(count("Pet15.Update"), 1);
    journal.clear();
    world.tick(0.016f);
    EXPECT_EQ(count("Pet5.Update"), 1);
}

TEST_F(WorldTest, AFewActiveAmongHundredsOfPooledRunInOrderAlsoAfterTheSlotsAreCompacted) {
    // The walk skips runs of switched-off slots many at a time; the members that stay on sit at
    // the edges of those runs, and removing most of the pool packs the slots anew.
    std::vector<GameObject*> pool;
    for (int i = 0; i < 700; ++i) {
        GameObject& o = world.create("Pet" + std::to_string(i));
        o.add<Probe>();
        pool.push_back(&o);
    }
    world.tick(0.016f);  // every probe starts
    const std::vector<int> kept = {0, 63, 64, 127, 128, 191, 500, 699};
    auto isKept = [&](int i) { return std::find(kept.begin(), kept.end(), i) != kept.end(); };
    for (int i = 0; i < 700; ++i)
        if (!isKept(i)) pool[size_t(i)]->setActive(false);
    auto updatesOfAFrame = [&] {
        journal.clear();
        world.tick(0.016f);
        std::vector<std::string> updates;
        for (const std::string& e : journal)
            if (e.ends_with(".Update")) updates.push_back(e);
        return updates;
    };
    std::vector<std::string> expected;
    for (int i : kept) expected.push_back("Pet" + std::to_string(i) + ".Update");
    EXPECT_EQ(updatesOfAFrame(), expected);

    pool[65]->setActive(true);
    expected.insert(expected.begin() + 3, "Pet65.Update");
    EXPECT_EQ(updatesOfAFrame(), expected);

    for (int i = 200; i < 500; ++i) world.destroy(pool[size_t(i)]->ref());  // enough to compact
    world.tick(0.016f);
    pool[550]->setActive(true);  // past the removed ones
    expected.insert(expected.end() - 1, "Pet550.Update");
    EXPECT_EQ(updatesOfAFrame(), expected);
}

// Switches other components off, then on, from its Update, as a crowd does with its pets' hops.
class Enabler : public Behaviour<Enabler> {
public:
    std::vector<Component*> on, off;
    void Update() override {
        for (Component* c : off) c->setEnabled(false);
        for (Component* c : on) c->setEnabled(true);
        on.clear();
        off.clear();
    }
};

TEST_F(WorldTest, ComponentsSwitchedOnOrOffRunFromTheRightFrame) {
    // The frame walks only switched-on components of active objects; switching one during the
    // walk, or while its object is inactive, must not lose or repeat a frame.
    Enabler& early = world.create("Early").add<Enabler>();
    std::vector<Probe*> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(&world.create("Pet" + std::to_string(i)).add<Probe>());
    Enabler& late = world.create("Late").add<Enabler>();
    world.tick(0.016f);  // everything starts
    for (int i = 1; i < 12; ++i) pool[size_t(i)]->setEnabled(false);
    world.tick(0.016f);
    journal.clear();

    early.on = {pool[4]};   // ahead of the walk: runs this frame
    early.off = {pool[0]};  // ahead of the walk: no longer runs
    late.on = {pool[7]};    // behind the walk: from the next frame
    world.tick(0.016f);
    EXPECT_EQ(count("Pet0.Update"), 0);
    EXPECT_EQ(count("Pet4.Update"), 1);
    EXPECT_EQ(count("Pet7.Update"), 0);
    EXPECT_EQ(count("Pet5.Update"), 0);
    journal.clear();
    world.tick(0.016f);
    EXPECT_EQ(count("Pet4.Update"), 1);
    EXPECT_EQ(count("Pet7.Update"), 1);

    // Switched on while its object is inactive: runs once the object is back, not before; switched
    // off while inactive: stays quiet when the object comes back.
    GameObject& pet9 = pool[9]->gameObject();
    GameObject& pet4 = pool[4]->gameObject();
    pet9.setActive(false);
    pet4.setActive(false);
    pool[9]->setEnabled(true);
    pool[4]->setEnabled(false);
    journal.clear();
    world.tick(0.016f);
    EXPECT_EQ(count("Pet9.Update"), 0);
    pet9.setActive(true);
    pet4.setActive(true);
    journal.clear();
    world.tick(0.016f);
    EXPECT_EQ(count("Pet9.Update"), 1);
    EXPECT_EQ(count("Pet4.Update"), 0);

    // Off and on again within one frame, ahead of the walk: runs once.
    early.off = {pool[7]};
    early.on = {pool[7]};
    journal.clear();
    world.tick(0.016f);
    EXPECT_EQ(count("Pet7.Update"), 1);
    // A removed component's slot stays quiet, whatever its switch does afterwards.
    pool[9]->destroySelf();
    world.tick(0.016f);
    journal.clear();
    world.tick(0.016f);
    EXPECT_EQ(count("Pet9.Update"), 0);
    EXPECT_EQ(count("Pet7.Update"), 1);

    // A copy of a template whose component is switched off joins switched off, and runs once it
    // is switched on (starting in the frame after, as any component switched on mid-frame does).
    GameObject& idle = world.createTemplate("Idle");
    idle.add<Probe>().setEnabled(false);
    GameObject& copy = *world.instantiate(idle.ref());
    journal.clear();
    world.tick(0.016f);
    EXPECT_EQ(count("Idle(Clone).Update"), 0);
    early.on = {copy.get<Probe>()};
    journal.clear();
    world.tick(0.016f);
    world.tick(0.016f);
    EXPECT_EQ(count("Idle(Clone).Start"), 1);
    EXPECT_EQ(count("Idle(Clone).Update"), 1);
}

TEST_F(WorldTest, ComponentEnabledBeforeItsFirstFrameStillStarts) {
    GameObject& o = world.create("Late");
    Probe& p = o.add<Probe>();
    p.setEnabled(false);
    world.tick(0.016f);
    EXPECT_EQ(count("Late.Start"), 0);
    p.setEnabled(true);
    world.tick(0.016f);
    EXPECT_EQ(count("Late.Start"), 1);
    EXPECT_EQ(count("Late.Update"), 1);
}

// From its Update, removes the components it was given and adds a probe to the objects it was given.
class Reshaper : public Behaviour<Reshaper> {
public:
    std::vector<Component*> remove;
    std::vector<GameObject*> addTo;
    void Update() override {
        for (Component* c : remove) c->destroySelf();
        for (GameObject* o : addTo) o->add<Probe>();
        remove.clear();
        addTo.clear();
    }
};

TEST_F(WorldTest, ComponentsRemovedOrAddedDuringTheWalk) {
    // Ahead of the walk or behind it: a component removed by an earlier one gets no more frames,
    // not even the rest of this one; one added during the walk starts and runs from the next.
    Reshaper& early = world.create("Early").add<Reshaper>();
    Probe& ahead = world.create("Ahead").add<Probe>();
    GameObject& grows = world.create("Grows");
    Reshaper& late = world.create("Late").add<Reshaper>();
    Probe& behind = world.create("Behind").add<Probe>();
    world.tick(0.016f);  // everything starts
    journal.clear();

    early.remove = {&ahead};
    early.addTo = {&grows};
    late.remove = {&behind};
    world.tick(0.016f);
    EXPECT_EQ(count("Ahead.Update"), 0);
    EXPECT_EQ(count("Behind.Update"), 0);
    EXPECT_EQ(count("Grows.Awake"), 1) << "it wakes as it is added";
    EXPECT_EQ(count("Grows.Start"), 0);
    EXPECT_EQ(count("Grows.Update"), 0);
    EXPECT_EQ(count("Grows.LateUpdate"), 0) << "not started yet";
    journal.clear();
    world.tick(0.016f);
    // Nothing of the removed ones is left.
    EXPECT_EQ(journal, (std::vector<std::string>{"Grows.Start", "Grows.Update", "Grows.LateUpdate"}));
}

// Notes its frames and its removal; on removal it can take a sibling with it or add one.
class Mourner : public Behaviour<Mourner> {
public:
    enum class OnRemoval { Nothing, RemoveSibling, AddSibling };
    explicit Mourner(OnRemoval removal = OnRemoval::Nothing) : removal_(removal) {}
    void Update() override { note("Update"); }
    void OnDestroy() override {
        note("OnDestroy");
        if (removal_ == OnRemoval::RemoveSibling)
            for (Mourner* m : gameObject().getAll<Mourner>())
                if (m != this) m->destroySelf();
        if (removal_ == OnRemoval::AddSibling) gameObject().add<Mourner>();
    }

private:
    void note(const char* what) {
        if (gJournal) gJournal->push_back(std::string(what));
    }
    OnRemoval removal_;
};

TEST_F(WorldTest, ComponentsChangedWhileTheirObjectIsRemovedGoWithIt) {
    struct Case {
        Mourner::OnRemoval removal;
        int removals;  // OnDestroy calls: the added sibling had woken, so it gets one too
    };
    for (const Case& c :
         {Case{Mourner::OnRemoval::RemoveSibling, 2}, Case{Mourner::OnRemoval::AddSibling, 3}}) {
        SCOPED_TRACE(c.removals);
        Mourner::OnRemoval removal = c.removal;
        GameObject& parent = world.create("Parent");
        GameObject& o = world.create("O", parent.ref());
        o.add<Mourner>(removal);
        o.add<Mourner>();
        world.tick(0.016f);
        journal.clear();

        parent.destroy();
        world.tick(0.016f);
        std::vector<std::string> expected = {"Update", "Update"};
        expected.insert(expected.end(), size_t(c.removals), "OnDestroy");
        EXPECT_EQ(journal, expected);
        journal.clear();
        // Nothing of the removed object is left in the frame: no calls, no crash.
        world.create("Next").add<Mourner>();
        world.tick(0.016f);
        world.tick(0.016f);
        EXPECT_EQ(journal, (std::vector<std::string>{"Update", "Update"}));
        EXPECT_EQ(world.objectCount(), 1u);
        world.find("Next")->destroy();
        world.tick(0.016f);
        journal.clear();
    }
}

// For the component look-up: a class others derive from, a sealed one, and a sealed one that has
// no tag of its own (it inherits its base's).
class Open : public Behaviour<Open> {};
class Sealed final : public Behaviour<Sealed> {};
class SealedHeir final : public Open {};
static_assert(detail::foundByTag<Sealed>);
static_assert(!detail::foundByTag<Open> && !detail::foundByTag<SealedHeir>);

TEST_F(WorldTest, ComponentLookUpFindsTheFirstOfTheClassOrOfAClassDerivedFromIt) {
    GameObject& o = world.create("O");
    Open& open = o.add<Open>();
    Sealed& firstSealed = o.add<Sealed>();
    SealedHeir& heir = o.add<SealedHeir>();
    Sealed& secondSealed = o.add<Sealed>();
    EXPECT_EQ(o.get<Open>(), &open);
    EXPECT_EQ(o.get<Sealed>(), &firstSealed);
    EXPECT_EQ(o.get<SealedHeir>(), &heir);
    EXPECT_EQ(o.getAll<Open>(), (std::vector<Open*>{&open, &heir}));
    firstSealed.destroySelf();
    open.destroySelf();
    EXPECT_EQ(o.get<Sealed>(), &secondSealed) << "a component marked for removal is passed over";
    EXPECT_EQ(o.get<Open>(), &heir) << "a derived class counts";

    GameObject& onlyOpen = world.create("OnlyOpen");
    onlyOpen.add<Open>();
    EXPECT_EQ(onlyOpen.get<SealedHeir>(), nullptr) << "its base's tag does not make an Open one";
    EXPECT_EQ(onlyOpen.get<Sealed>(), nullptr);
}

TEST_F(WorldTest, ComponentRemovesItselfAtTheEndOfTheFrame) {
    GameObject& o = world.create("O");
    Probe& p = o.add<Probe>();
    p.destroySelf();
    EXPECT_EQ(o.get<Probe>(), nullptr);
    world.tick(0.016f);
    EXPECT_TRUE(o.components().empty());
}

}  // namespace
}  // namespace hr
