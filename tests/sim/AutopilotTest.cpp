/*
 * Checks that the autopilot plays the hero through the input alone and picks sensible headings.
 * The driver's input script calls drive to fill in the input of a frame, and afterFrame follows
 * once that frame has run; the tests keep this order throughout. Each test thins the match scene
 * down to the few objects that matter, runs some frames and compares the chosen heading with a
 * known direction.
 */
#include <gtest/gtest.h>

#include "arena/Controll.h"
#include "backends/headless/HeadlessDriver.h"
#include "match/Farmer.h"
#include "match/Gradka.h"
#include "match/OnFood.h"
#include "platform/core/GameObject.h"
#include "platform/services/MemoryStore.h"
#include "scenes/Scenes.h"
#include "sim/ArenaSetup.h"
#include "sim/Autopilot.h"
#include "state/SceneNames.h"

namespace hr::test {
namespace {

class AutopilotTest : public ::testing::Test {
protected:
    World world{4};
    MemoryStore store;
    HeadlessDriver driver{world};
    Autopilot pilot{world};
    // Continues across calls of run, so run(2), run(30) and run(40) hand afterFrame the numbers 0
    // to 71 without a gap.
    uint64_t frame = 0;

    void SetUp() override {
        world.setStore(&store);
        registerScenes(world);
        world.loadSceneNow(names::kSceneGame);
        driver.setInputScript([this](uint64_t f, Input& in) { pilot.drive(f, in); });
    }
    void run(uint64_t frames) {
        for (uint64_t i = 0; i < frames; ++i) {
            driver.runFrame();
            pilot.afterFrame(frame++);
        }
    }
    GameObject& heroObject() { return *world.find(names::kHero); }
    Controll& hero() { return *heroObject().get<Controll>(); }
};

TEST_F(AutopilotTest, TheFirstTapStartsTheHeroAndTheThumbThenSteersItToABed) {
    // Nothing to flee from, chase or eat: the hero heads for a bed place.
    std::vector<Controll*> leaders = sceneLeaders(world);
    // Starts at 1 because entry 0 is the hero.
    for (size_t i = 1; i < leaders.size(); ++i) world.destroy(leaders[i]->objectRef());
    world.forEachObject([&](GameObject& o) {
        if (o.get<Farmer>() || o.get<Gradka>() || o.get<OnFood>()) world.destroy(o.ref());
    });
    run(2);
    EXPECT_TRUE(hero().StartedGame);
    run(30);
    EXPECT_TRUE(world.input().pointerHeld());
    const Vec3 wanted = pilot.heading();
    // A heading of length 1 makes the dot products below plain cosines: 0.95 allows about 18
    // degrees of difference, 0.9 about 26.
    EXPECT_NEAR(wanted.length(), 1.0f, 1e-4f);
    run(40);
    EXPECT_GT(dot(heroObject().forward(), wanted), 0.95f) << "the hero turned onto the chosen heading";
    EXPECT_GT(dot(pilot.heading(), wanted), 0.9f) << "and keeps it on the way to the bed";
}

TEST_F(AutopilotTest, RunsFromABiggerCrowdComingAtItAndChasesASmallerOne) {
    struct Case {
        int botCount;
        float towardBot;  // sign of the heading along hero -> bot
    };
    for (Case c : {Case{50, -1}, Case{0, 1}}) {
        World fresh{4};
        MemoryStore s;
        s.setInt("skill2", 5);
        fresh.setStore(&s);
        registerScenes(fresh);
        fresh.loadSceneNow(names::kSceneGame);
        HeadlessDriver d(fresh);
        Autopilot p(fresh);
        d.setInputScript([&](uint64_t f, Input& in) { p.drive(f, in); });
        // A few frames first, so that the opening tap is over before the bot is put in place. The
        // second loop goes on from frame 4 to keep the numbering unbroken.
        for (uint64_t f = 0; f < 4; ++f) {
            d.runFrame();
            p.afterFrame(f);
        }
        std::vector<Controll*> leaders = sceneLeaders(fresh);
        GameObject& h = leaders[0]->gameObject();
        // Starts at 2 to keep the hero and one bot, so no other leader can influence the heading.
        for (size_t i = 2; i < leaders.size(); ++i) fresh.destroy(leaders[i]->objectRef());
        GameObject& bot = leaders[1]->gameObject();
        bot.setTag(std::string(tags::kMainMinion));
        const Vec3 offset{4, 0, 0};
        bot.setPosition(h.position() + offset);
        // The bot stands 4 units along x from the hero, and the negated offset turns it to face
        // him.
        bot.setRotation(Quat::lookRotation(-offset));
        leaders[1]->countPet = c.botCount;
        leaders[1]->iShield = -1;
        for (uint64_t f = 4; f < 12; ++f) {
            d.runFrame();
            p.afterFrame(f);
        }
        // The sign folds both cases into one check: fleeing straight away gives -1 * -1 = 1,
        // chasing straight on gives 1 * 1 = 1. Above 0.5 means within 60 degrees of that.
        EXPECT_GT(dot(p.heading(), offset.normalized()) * c.towardBot, 0.5f) << "bot count " << c.botCount;
    }
}

}  // namespace
}  // namespace hr::test
