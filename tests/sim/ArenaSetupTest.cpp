#include <gtest/gtest.h>

#include <cmath>

#include "arena/Bot.h"
#include "arena/Controll.h"
#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/MemoryStore.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "sim/ArenaSetup.h"
#include "state/SceneNames.h"

namespace hr::test {
namespace {

class ArenaSetupTest : public ::testing::Test {
protected:
    World world{9};
    MemoryStore store;
    HeadlessDriver driver{world};

    void SetUp() override { loadGame(world, store); }
    // The match scene as the game registers and loads it.
    static void loadGame(World& w, MemoryStore& s) {
        w.setStore(&s);
        registerScenes(w);
        w.loadSceneNow(names::kSceneGame);
    }
    int totalActive() {
        int n = 0;
        for (Controll* c : sceneLeaders(world)) n += activePets(*c);
        return n;
    }
};

TEST_F(ArenaSetupTest, GathersTenAwakeCrowdsAroundTheHeroSharingThePets) {
    ASSERT_EQ(spawnCrowdsWithPets(world, 505), 505);
    std::vector<Controll*> leaders = sceneLeaders(world);
    ASSERT_EQ(leaders.size(), 10u);
    const Vec3 hero = world.find(names::kHero)->position();
    for (size_t i = 0; i < leaders.size(); ++i) {
        Controll& c = *leaders[i];
        EXPECT_EQ(activePets(c), i < 5 ? 51 : 50) << c.gameObject().name();
        EXPECT_EQ(c.countPet, activePets(c));
        EXPECT_EQ(c.gameObject().tag(), tags::kMainMinion);
        // On screen: at most 7.7 units to the side of the hero and between 12 behind and 30 ahead.
        const Vec3 offset = c.gameObject().position() - hero;
        EXPECT_LE(std::fabs(offset.x), 7.7f) << c.gameObject().name();
        EXPECT_GT(offset.z, -12.0f) << c.gameObject().name();
        EXPECT_LT(offset.z, 30.0f) << c.gameObject().name();
        if (auto* bot = c.gameObject().get<Bot>()) {
            EXPECT_TRUE(bot->activ);
        }
    }
}

// Gathered crowds touch: without shields the leaders eat each other's pets.
TEST_F(ArenaSetupTest, ShieldedCrowdsKeepTheirPetsWhileFramesRun) {
    for (bool shielded : {true, false}) {
        World w{9};
        MemoryStore s;
        loadGame(w, s);
        CrowdGathering gathering;
        gathering.shielded = shielded;
        gathering.holdStill = true;
        ASSERT_EQ(spawnCrowdsWithPets(w, 1000, gathering), 1000);
        HeadlessDriver d(w);
        d.runSeconds(3);
        int active = 0;
        for (Controll* c : sceneLeaders(w)) active += activePets(*c);
        if (shielded) {
            EXPECT_EQ(active, 1000) << "no pet eaten and no leader absorbed";
            EXPECT_EQ(sceneLeaders(w).size(), 10u);
        } else {
            EXPECT_LT(active, 1000) << "unshielded, touching leaders eat rival pets";
        }
    }
}

// A full field, as `--pets 3000` plays it, with the physics sharing its work out among worker
// threads (asked to from 1000 colliders on): running crowds pushing into each other, scenery
// waiting to settle and the fences along the field. Every leader, pet and count must come out
// exactly as on one thread.
TEST_F(ArenaSetupTest, AFullFieldPlaysTheSameOnWorkerThreadsAsOnOne) {
    struct Run {
        std::vector<Vec3> positions;
        std::vector<int> counts;
        int threads = 0;
    };
    auto play = [](int threads) {
        World w{9};
        MemoryStore s;
        loadGame(w, s);
        w.physics().setWorkerThreads(threads);
        w.physics().setWorkerThreadsFrom(1000);
        // Shielded, so that the field stays full (and shared out) for the whole run.
        EXPECT_EQ(spawnCrowdsWithPets(w, 3000), 3000);
        HeadlessDriver d(w);
        d.runSeconds(2);
        Run r;
        r.threads = w.physics().workerThreads();
        for (Controll* c : sceneLeaders(w)) {
            r.positions.push_back(c->gameObject().position());
            r.counts.push_back(c->countPet);
            for (const ObjectRef& pet : c->allMinions)
                if (pet->activeSelf()) r.positions.push_back(pet->position());
        }
        return r;
    };
    const Run one = play(0), many = play(3);
    ASSERT_EQ(many.threads, 3);
    EXPECT_EQ(one.counts, many.counts);
    ASSERT_EQ(one.positions.size(), many.positions.size());
    size_t differing = 0;
    for (size_t i = 0; i < one.positions.size(); ++i) differing += !(one.positions[i] == many.positions[i]);
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(one.positions.size(), 3010u) << "every pet and leader still on the field";
}

// Packed crowds press pets into the field's fence and against rival leaders, whose bodies stand
// taller than a pet's: every pet and leader must stay on the ground, neither pushed down through
// the field nor up onto the others. (With this seed the gathered crowds reach the fence.)
TEST_F(ArenaSetupTest, PackedCrowdsKeepEveryPetAndLeaderOnTheGround) {
    World w{42};
    MemoryStore s;
    loadGame(w, s);
    CrowdGathering still;
    still.holdStill = true;
    ASSERT_EQ(spawnCrowdsWithPets(w, 500, still), 500);
    const float ground = w.find(names::kHero)->position().y;
    HeadlessDriver d(w);
    d.runSeconds(3);
    int off = 0, pets = 0;
    for (Controll* c : sceneLeaders(w)) {
        EXPECT_EQ(c->gameObject().position().y, ground) << c->gameObject().name();
        for (const ObjectRef& pet : c->allMinions)
            if (pet->activeSelf()) {
                ++pets;
                off += pet->position().y != ground;
            }
    }
    EXPECT_EQ(pets, 500);
    EXPECT_EQ(off, 0) << "pets pushed off the ground";
}

TEST_F(ArenaSetupTest, HeldStillLeadersStayAndTheirPetsGatherAroundThem) {
    CrowdGathering still;
    still.holdStill = true;
    spawnCrowdsWithPets(world, 300, still);
    std::vector<Controll*> leaders = sceneLeaders(world);
    std::vector<Vec3> before;
    for (Controll* c : leaders) before.push_back(c->gameObject().position());
    driver.runSeconds(2);
    for (size_t i = 0; i < leaders.size(); ++i) {
        EXPECT_LT(distance(leaders[i]->gameObject().position(), before[i]), 1.5f)
            << "pushed a little at most";
        for (const ObjectRef& pet : leaders[i]->allMinions)
            if (pet->activeSelf()) {
                EXPECT_LT(distance(pet->position(), before[i]), 8.0f);
            }
    }
}

TEST_F(ArenaSetupTest, AskingForMoreThanThePoolsHoldFillsThemAll) {
    const int pools =
        (gamescene::kHeroMaxMinions - 1) + gamescene::kBotCount * (gamescene::kBotMaxMinions - 1);
    EXPECT_EQ(spawnCrowdsWithPets(world, pools + 500), pools);
    EXPECT_EQ(spawnCrowdsWithPets(world, 0), 0) << "a second call re-deals from scratch";
}

}  // namespace
}  // namespace hr::test
