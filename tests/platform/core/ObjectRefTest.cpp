// References that are gone or were never set: what reaching the placeholder through them does, in
// every build and with the debug checks on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hr {
namespace {

std::vector<std::string>* gCalls = nullptr;

// A component whose constructor sizes a buffer the caller then indexes, and that notes every
// call the world makes on it.
class Tally : public Behaviour<Tally> {
public:
    explicit Tally(size_t count) : cells(count, 0) {}
    std::vector<int> cells;
    void Awake() override { note("Awake"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }

private:
    void note(const char* what) {
        if (gCalls) gCalls->push_back(what);
    }
};

// Call sites of their own, kept whole by the optimiser (no inlining, no copies), each returning
// the line of its call.
#if defined(__clang__)
#define CALL_SITE_OF_ITS_OWN [[gnu::noinline]]
#else
#define CALL_SITE_OF_ITS_OWN [[gnu::noipa]]
#endif
CALL_SITE_OF_ITS_OWN int deactivateThrough(const ObjectRef& ref) { return (ref->setActive(false), __LINE__); }
CALL_SITE_OF_ITS_OWN int renameThrough(const ObjectRef& ref) { return (ref->setName("Nobody"), __LINE__); }
CALL_SITE_OF_ITS_OWN int retagThrough(const ObjectRef& ref) { return ((*ref).setTag("Player"), __LINE__); }

class ObjectRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = &calls;
        ObjectRef::forgetReportedCallSites();
        previousSink_ = log::setSink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
        removed = world.create("Removed").ref();
        removed->destroy();
        world.tick(0.016f);
        ASSERT_FALSE(removed.alive());
        ASSERT_TRUE(lines.empty()) << lines.front();
    }
    void TearDown() override {
        log::setSink(std::move(previousSink_));
        gCalls = nullptr;
    }

    World world{3};
    ObjectRef removed;
    ObjectRef neverSet;
    std::vector<std::string> calls;
    std::vector<std::string> lines;

private:
    log::Sink previousSink_;
};

TEST_F(ObjectRefTest, PlaceholderKeepsNoComponentAndTheCallerGetsAnInertOne) {
    GameObject* placeholder = World::placeholder();
    for (ObjectRef* ref : {&removed, &neverSet}) {
        for (size_t cells : {4u, 64u, 2u}) {
            Tally& tally = (*ref)->add<Tally>(cells);
            // Built from the caller's arguments, usable as such, and dead.
            ASSERT_EQ(tally.cells.size(), cells);
            tally.cells.back() = 7;
            EXPECT_TRUE(tally.gameObject().isPlaceholder());
            EXPECT_FALSE(tally.isActiveAndEnabled());
            tally.setEnabled(false);
            tally.setEnabled(true);
            tally.destroySelf();
        }
    }
    EXPECT_TRUE(placeholder->components().empty());
    EXPECT_EQ(placeholder->get<Tally>(), nullptr);
    EXPECT_TRUE(placeholder->getAll<Tally>().empty());
    EXPECT_FALSE(placeholder->hasContactListeners());

    // Nothing of it ever runs, and live objects are untouched.
    GameObject& live = world.create("Live");
    Tally& kept = live.add<Tally>(1);
    for (int i = 0; i < 3; ++i) world.tick(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "Start", "Update", "Update", "Update"}));
    EXPECT_EQ(live.get<Tally>(), &kept);
    EXPECT_TRUE(placeholder->components().empty());
}

TEST_F(ObjectRefTest, ReachingThePlaceholderIsLoggedOncePerCallSite) {
#if !HR_DEBUG_CHECKS
    GTEST_SKIP() << "the report is part of the debug checks";
#else
    ObjectRef removedToo = world.create("Also").ref();
    removedToo->destroy();
    world.tick(0.016f);
    ObjectRef live = world.create("Live").ref();

    int expected[3] = {};
    for (int i = 0; i < 5; ++i) {
        expected[0] = deactivateThrough(removed);
        deactivateThrough(removedToo);
        expected[1] = renameThrough(neverSet);
        expected[2] = retagThrough(removed);
        deactivateThrough(live);
        renameThrough(live);
    }
    EXPECT_FALSE(live->activeSelf()) << "a live reference reaches its object";

    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    ASSERT_EQ(lines.size(), 3u) << "one line per call site, none for a live reference:\n" << all;
    EXPECT_NE(lines[0].find("CORE: a reference to a removed object reached the placeholder"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("CORE: a reference that was never set reached the placeholder"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("removed object"), std::string::npos) << lines[2];
    // Where the test binary carries line tables each line names this file and the line of the
    // call; without them, the binary and the offset of the call.
    for (size_t i = 0; i < 3; ++i) {
        const std::string& line = lines[i];
        if (line.find("ObjectRefTest.cpp:") != std::string::npos)
            EXPECT_NE(line.find("ObjectRefTest.cpp:" + std::to_string(expected[i]) + " "), std::string::npos)
                << line;
        else
            EXPECT_NE(line.find("+0x"), std::string::npos) << line;
    }
    EXPECT_NE(lines[0], lines[2]);
#endif
}

TEST_F(ObjectRefTest, ReachingThePlaceholderIsSilentWithoutDebugChecks) {
#if HR_DEBUG_CHECKS
    GTEST_SKIP() << "with debug checks on the placeholder is reported";
#else
    for (int i = 0; i < 3; ++i) {
        deactivateThrough(removed);
        renameThrough(neverSet);
        retagThrough(removed);
    }
    EXPECT_TRUE(lines.empty());
#endif
}

}  // namespace
}  // namespace hr
