/*
 * Tests how a bot crowd picks its target, changes its size and falls asleep or wakes. The tests
 * build a small arena and typically run one frame to finish set-up, overwrite counts and timers on
 * the Controll component, and run another frame to force a single decision. Random choices are
 * covered by repeating calls or by trying several seeds. The detour tests place boxes around the
 * bot and read the target that comes out, and the last group adds the Bot component and moves the
 * bot across its distance limits.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "arena/ArenaFixture.h"
#include "arena/Bot.h"

namespace hr::test {
namespace {

// Heading 0 is +z and 90 is +x, so 45 degrees gives about (0.71, 0, 0.71).
Vec3 direction(float degrees) { return {std::sin(degrees * kDegToRad), 0, std::cos(degrees * kDegToRad)}; }

// Bot decisions of the leader's steering step: targets, voices, beds, the dormant count rule.
class BotSteeringTest : public ArenaFixture {
protected:
    // The hero at the origin and a standing bot; both set up.
    void heroAndBot(Vec3 botPosition, const std::string& botName = "1Bot") {
        build(0, [&] {
            addLeader("Hero", false, {});
            addLeader(botName, true, botPosition);
        });
        driver.runFrame();
    }
    Controll& hero() { return crowd(leaders[0].leader); }
    Controll& bot() { return crowd(leaders[1].leader); }
    void decisionTick() {
        bot().timer2 = 0.69f;  // this frame's time takes it past 0.7
        driver.runFrame();
    }
    bool targetIsABed() const {
        const Vec3 t = crowd(leaders[1].leader).target;
        // The comparison is exact, so the target must be a bed's position taken over unchanged.
        return std::any_of(beds.begin(), beds.end(), [&](const ObjectRef& b) { return b->position() == t; });
    }
};

TEST(BotDecisionTest, NearTheHeroTheBotFleesALargerCrowdAndChasesOtherwise) {
    struct Case {
        float distance;
        int heroCount, botCount;
        enum { Flee, Chase, Far } expect;
    };
    // The limit lies between 6.9 and 7.1. Equal crowds (5 against 5) count as a chase, so only a
    // strictly larger hero makes the bot flee.
    const Case cases[] = {
        {6.9f, 10, 5, Case::Flee}, {6.9f, 5, 5, Case::Chase}, {6.9f, 3, 5, Case::Chase},
        {7.1f, 10, 5, Case::Far},  {7.1f, 3, 5, Case::Far},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.heroCount << "/" << c.botCount);
        ArenaScene s;
        s.build(0, [&] {
            s.addLeader("Hero", false, {});
            s.addLeader("1Bot", true, {c.distance, 0, 0});
        });
        s.driver.runFrame();
        Controll& h = ArenaScene::crowd(s.leaders[0].leader);
        Controll& b = ArenaScene::crowd(s.leaders[1].leader);
        h.countPet = c.heroCount;
        b.countPet = c.botCount;
        b.target = {-1, -1, -1};
        // Starting from 5 tells a reset to 0 apart from a normal step to 6.
        b.gradkaCount = 5;
        b.timer2 = 0.69f;
        s.driver.runFrame();
        switch (c.expect) {
            case Case::Flee:  // five times the offset from the hero, as a world point
                EXPECT_EQ(b.target, (Vec3{5 * c.distance, 0, 0}));
                EXPECT_EQ(b.gradkaCount, 0);
                break;
            case Case::Chase:
                EXPECT_EQ(b.target, Vec3::zero());
                EXPECT_EQ(b.gradkaCount, 0);
                break;
            case Case::Far:  // not near: no new bed before the 16th tick, the count moves on
                EXPECT_EQ(b.target, (Vec3{-1, -1, -1}));
                EXPECT_EQ(b.gradkaCount, 6);
                break;
        }
    }
}

TEST_F(BotSteeringTest, LeavingTheHeroPicksABedAndANewOneEverySixteenthTick) {
    // At 15 units the bot is outside the chase range of about 7 and inside the dormant limit of
    // 26, so the bed counter decides its target.
    heroAndBot({15, 0, 0});
    bot().gradkaCount = 0;
    decisionTick();
    EXPECT_TRUE(targetIsABed());
    EXPECT_EQ(bot().gradkaCount, 1);
    const Vec3 marker{-1, -1, -1};
    // Tick 1 picked a bed and left the count at 1. Ticks 2 to 16 must leave the planted marker
    // alone, and the 16th wraps the count to 0, which makes tick 17 pick again.
    for (int tick = 2; tick <= 16; ++tick) {
        bot().target = marker;
        decisionTick();
        EXPECT_EQ(bot().target, marker) << tick;
    }
    EXPECT_EQ(bot().gradkaCount, 0);
    decisionTick();
    EXPECT_TRUE(targetIsABed());
}

TEST_F(BotSteeringTest, DecisionTicksComeEvery059To1Second) {
    heroAndBot({15, 0, 0});
    bot().timer2 = 0.69f;
    driver.runFrame();
    const float restart = bot().timer2;
    // A tick fires past 0.7, so a restart at -0.3 means 1 s to the next one and a restart at 0.11
    // means 0.59 s.
    EXPECT_GE(restart, -0.3f);
    EXPECT_LE(restart, 0.11f);
}

TEST_F(BotSteeringTest, NearBotCallsOutWithAVoiceAtMostEverySevenSeconds) {
    heroAndBot({3, 0, 0});
    auto voicesPlayed = [&] {
        int n = 0;
        // The sum over every voice makes the result independent of which one was played.
        for (int k = 1; k <= names::kVoiceCount; ++k) n += sound(names::voice(k)).playCount();
        return n;
    };
    const int before = voicesPlayed();  // the set-up frame may already have called out
    bot().voiceTimer = -1;
    decisionTick();
    EXPECT_EQ(voicesPlayed(), before + 1);
    // The call restarts the timer at 7, which is why the next tick stays silent.
    EXPECT_FLOAT_EQ(bot().voiceTimer, 7.0f);
    decisionTick();
    EXPECT_EQ(voicesPlayed(), before + 1);
    bot().voiceTimer = 0.01f;  // runs out within the next frame
    decisionTick();
    EXPECT_EQ(voicesPlayed(), before + 2);
}

TEST_F(BotSteeringTest, DormantCountRuleRunsOnlyBeyondTwentySix) {
    struct Case {
        float distance;
        bool runs;
    };
    for (Case c : {Case{26.0f, false}, Case{26.5f, true}}) {
        SCOPED_TRACE(c.distance);
        ArenaScene s;
        s.build(0, [&] {
            s.addLeader("Hero", false, {});
            // Leading digit 0 gives rank 0 and with it the best growth odds, one call in three.
            // Forty ticks without growth then have a chance below one in ten million.
            s.addLeader("0Bot", true, {c.distance, 0, 0});
        });
        s.driver.runFrame();
        Controll& h = ArenaScene::crowd(s.leaders[0].leader);
        Controll& b = ArenaScene::crowd(s.leaders[1].leader);
        h.countPet = 100;  // growth is then 1 to 12, never 0
        b.countPet = 20;
        bool changed = false;
        for (int tick = 0; tick < 40; ++tick) {
            b.timer2 = 0.69f;
            s.driver.runFrame();
            changed |= b.countPet != 20;
        }
        EXPECT_EQ(changed, c.runs);
    }
}

TEST_F(BotSteeringTest, WithoutAHeroTheBotWandersBetweenBeds) {
    build(0, [&] { addLeader("1Bot", true, {0, 0, 0}); });
    driver.runFrame();
    Controll& b = crowd(leaders[0].leader);
    // With no hero to compare with, the count must stay at this value through all 20 ticks.
    b.countPet = 10;
    for (int tick = 0; tick < 20; ++tick) {
        b.timer2 = 0.69f;
        driver.runFrame();
    }
    EXPECT_EQ(b.countPet, 10);
    const Vec3 t = b.target;
    EXPECT_TRUE(
        std::any_of(beds.begin(), beds.end(), [&](const ObjectRef& bed) { return bed->position() == t; }));
}

TEST(BotCountSettingTest, GrowthAndShrinkFollowTheHeroCount) {
    struct Case {
        int heroCount, botCount;
        int minDelta, maxDelta;  // over every call that changed the count
        bool shrinks;
    };
    // In the growing rows the largest step is heroCount / 10 + 2 in whole numbers: 239 gives 23 +
    // 2 = 25 and 240 gives 24 + 2 = 26. A bot shrinks by 1 to 3 once it has more than heroCount +
    // 11 pets, as 46 against 30 (limit 41) shows.
    const Case cases[] = {
        {50, 10, 1, 7, false},     {100, 10, 1, 12, false}, {239, 10, 3, 25, false}, {240, 10, 3, 26, false},
        {1000, 10, 3, 102, false}, {0, 10, 1, 2, false},    {30, 46, -3, -1, true},  {100, 200, -3, -1, true},
        {35, 46, 1, 5, false},  // 46 is not more than 35 + 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heroCount << " / " << c.botCount);
        ArenaScene s;
        s.build(0, [&] {
            s.addLeader("Hero", false, {});
            s.addLeader("0Bot", true, {60, 0, 0});
        });
        s.driver.runFrame();
        ArenaScene::crowd(s.leaders[0].leader).countPet = c.heroCount;
        Controll& b = ArenaScene::crowd(s.leaders[1].leader);
        int lo = INT32_MAX, hi = INT32_MIN, changes = 0;
        // Both ends of the range must turn up. At rank 0 about 1000 of these calls grow, enough to
        // hit 3 and 102 in the widest row, which has 100 possible steps.
        const int calls = 3000;
        for (int i = 0; i < calls; ++i) {
            // The count is put back before each call so that delta measures one call alone.
            b.countPet = c.botCount;
            b.BotCountSetting();
            const int delta = b.countPet - c.botCount;
            // Calls that leave the count alone are normal for a growing bot; including them would
            // pull lo down to 0.
            if (delta == 0) continue;
            ++changes;
            lo = std::min(lo, delta);
            hi = std::max(hi, delta);
        }
        EXPECT_EQ(lo, c.minDelta);
        EXPECT_EQ(hi, c.maxDelta);
        // Shrinking has no odds attached: every call must take pets away.
        if (c.shrinks) {
            EXPECT_EQ(changes, calls);
        }
        EXPECT_EQ(ArenaScene::shownText(s.leaders[1].text), std::to_string(b.countPet));
    }
}

TEST(BotCountSettingTest, DormantBotGrowsOnOneTickInRankPlusThree) {
    // The expected shares are 1/3, 1/6 and 1/12.
    for (int rank : {0, 3, 9}) {
        SCOPED_TRACE(rank);
        ArenaScene s;
        s.build(0, [&] {
            s.addLeader("Hero", false, {});
            s.addLeader(std::to_string(rank) + "Bot", true, {60, 0, 0});
        });
        s.driver.runFrame();
        ArenaScene::crowd(s.leaders[0].leader).countPet = 100;
        Controll& b = ArenaScene::crowd(s.leaders[1].leader);
        ASSERT_EQ(b.countRank, rank);
        const int calls = 6000;
        int grew = 0;
        for (int i = 0; i < calls; ++i) {
            b.countPet = 10;
            b.BotCountSetting();
            grew += b.countPet > 10;
        }
        const double expected = 1.0 / (rank + 3);
        // At rank 9 about 500 of the 6000 calls grow, and the 15 percent margin allows 75 either
        // way.
        EXPECT_NEAR(double(grew) / calls, expected, expected * 0.15);
    }
}

// The obstacle check casts rays against the scene's colliders.
struct Block {
    float angle;     // degrees from the bot's facing, positive toward +x
    float distance;  // to the near face
    // The default tag makes the box an obstacle; the tags of pets, leaders and food do not.
    std::string tag = "Untagged";
};

// A standing bot at the origin facing +z with no hero, small boxes along the given rays, and one
// decision tick; returns the bot's target after it.
Vec3 detourTarget(ArenaScene& s, const std::vector<Block>& blocks) {
    s.build(0, [&] { s.addLeader("1Bot", true, {}); });
    s.driver.runFrame();
    Controll& b = ArenaScene::crowd(s.leaders[0].leader);
    // The set-up frame may have turned the bot, and the block angles are measured from +z.
    s.leaders[0].leader->setRotation(Quat::identity());
    for (const Block& block : blocks) {
        GameObject& box = s.world.create("wall");
        // The centre lies half a box (0.2) beyond the near face, so a block at 2.0 is centred at
        // 2.2.
        box.setPosition(direction(block.angle) * (block.distance + 0.2f));
        // Turning the box with the ray keeps its near face square to it.
        box.setRotation(Quat::euler(0, block.angle, 0));
        box.add<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        box.setTag(block.tag);
    }
    // At 0 a bed is due on this tick, so a bot that finds no obstacle ends up with a bed as its
    // target instead of keeping the old one.
    b.gradkaCount = 0;
    b.timer2 = 0.69f;
    s.driver.runFrame();
    return b.target;
}

void expectDirection(Vec3 target, float degrees) {
    // A detour target is a point 100 units from the bot at the origin, along the new heading.
    const Vec3 expected = direction(degrees) * 100.0f;
    EXPECT_NEAR(target.x, expected.x, 1e-2f) << degrees;
    EXPECT_NEAR(target.z, expected.z, 1e-2f) << degrees;
}

TEST(BotDetourTest, FreeSidesTurnFortyFiveDegreesEitherWay) {
    std::map<int, int> turns;
    // The side is a random choice when both are free, so several seeds are needed to see each at
    // least once.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        ArenaScene s(seed);
        const Vec3 t = detourTarget(s, {{0, 2.0f}});
        if (distance(t, direction(45) * 100.0f) < 1e-2f)
            ++turns[45];
        else if (distance(t, direction(-45) * 100.0f) < 1e-2f)
            ++turns[-45];
        else
            ADD_FAILURE() << "target " << t.x << ", " << t.z;
    }
    EXPECT_GT(turns[45], 0);
    EXPECT_GT(turns[-45], 0);
}

TEST(BotDetourTest, OneBlockedSideTurnsToTheOther) {
    // The outcome must not depend on the random choice of side, hence more than one seed.
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        ArenaScene s(seed);
        expectDirection(detourTarget(s, {{0, 2.0f}, {45, 3.0f}}), -45);
    }
}

// Both probes blocked: the nearer obstacle (2 against 3) marks the side that widens, whichever of
// the two probes the coin made A.
TEST(BotDetourTest, BothBlockedWidensOnTheNearerSide) {
    struct Case {
        std::vector<float> wideBlocked;  // which of 90 / 135 / 180 are blocked within 2.5
        float turn;
    };
    // The block at 45 (2.0) is nearer than the one at -45 (3.0), so the search goes on at 90, 135
    // and 180 and takes the first free heading. With all three blocked it falls back to 45.
    const Case cases[] = {{{}, 90}, {{90}, 135}, {{90, 135}, 180}, {{90, 135, 180}, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            ArenaScene s(seed);
            std::vector<Block> blocks = {{0, 2.0f}, {45, 2.0f}, {-45, 3.0f}};
            for (float a : c.wideBlocked) blocks.push_back({a, 1.8f});
            expectDirection(detourTarget(s, blocks), c.turn);
        }
    }
}

TEST(BotDetourTest, PetsLeadersAndFoodAheadAreNoObstacle) {
    for (const char* tag : {"Minion", "MainMinion", "Food"}) {
        SCOPED_TRACE(tag);
        ArenaScene s;
        // The untagged boxes on both sides would force a wide turn if the item ahead counted, so a
        // bed as target proves that it was ignored.
        const Vec3 t = detourTarget(s, {{0, 1.0f, tag}, {45, 1.0f}, {-45, 1.0f}});
        EXPECT_TRUE(std::any_of(s.beds.begin(), s.beds.end(),
                                [&](const ObjectRef& bed) { return bed->position() == t; }));
    }
}

// The activity switch of the Bot component: 24 to wake, 26 to sleep, after a start delay.
class BotActivityTest : public ArenaFixture {
protected:
    void heroAndBotComponent(Vec3 botPosition) {
        // No frame is run here, so each test sees the start delay from its beginning.
        build(0, [&] {
            addLeader("Hero", false, {});
            addLeader("1Bot", true, botPosition);
            leaders.back().leader->add<Bot>().Arrow = arrowTemplate;
        });
    }
    GameObject& botObject() { return *leaders[1].leader; }
    Bot& bot() { return *leaders[1].leader->get<Bot>(); }
    Controll& botCrowd() { return crowd(leaders[1].leader); }
};

TEST_F(BotActivityTest, WakesWithinTwentyFourSleepsBeyondTwentySixAndHoldsBetween) {
    // 25 lies between the limits, so a bot that starts asleep stays asleep even after its delay.
    heroAndBotComponent({25, 0, 0});
    driver.runSeconds(3.1);  // past the longest start delay
    EXPECT_FALSE(bot().activ);
    EXPECT_EQ(botObject().tag(), tags::kUntagged);
    EXPECT_EQ(activePets(botCrowd()), 0);

    botObject().setPosition({23.9f, 0, 0});
    driver.runFrame();
    EXPECT_TRUE(bot().activ);
    EXPECT_EQ(botObject().tag(), tags::kMainMinion);
    // Pets appear one per frame, so 20 frames are plenty for the pool of 4.
    driver.runFrames(20);
    const int shown = std::min(botCrowd().countPet, 4);
    EXPECT_EQ(activePets(botCrowd()), shown);

    // The same band again, now entered awake: the bot keeps its state and its pets.
    botObject().setPosition({25.5f, 0, 0});
    driver.runFrames(5);
    EXPECT_TRUE(bot().activ);
    EXPECT_EQ(activePets(botCrowd()), shown);

    botObject().setPosition({26.5f, 0, 0});
    driver.runFrame();
    EXPECT_FALSE(bot().activ);
    EXPECT_EQ(botObject().tag(), tags::kUntagged);
    EXPECT_EQ(activePets(botCrowd()), 0);

    botObject().setPosition({10, 0, 0});
    driver.runFrames(20);
    EXPECT_TRUE(bot().activ);
    EXPECT_EQ(activePets(botCrowd()), std::min(botCrowd().countPet, 4));
}

TEST_F(BotActivityTest, StaysAsTheSceneSetItUntilTheStartDelayEnds) {
    heroAndBotComponent({5, 0, 0});
    driver.runFrame();
    EXPECT_GE(bot().timer, -0.74f);
    // Switching begins at about 2.3 on this timer: from 1.43 that is 0.87 s away, from -0.74 it is
    // 3.04 s.
    EXPECT_LE(bot().timer, 1.43f + kDt);
    driver.runSeconds(0.8);  // the shortest delay is 0.87 s
    EXPECT_FALSE(bot().activ);
    // 0.8 + 2.3 = 3.1 s is past the longest delay of 3.04 s.
    driver.runSeconds(2.3);
    EXPECT_TRUE(bot().activ);
}

TEST_F(BotActivityTest, StopsSwitchingOnceTheHeroIsGone) {
    heroAndBotComponent({5, 0, 0});
    driver.runSeconds(3.1);
    ASSERT_TRUE(bot().activ);
    world.destroy(leaders[0].leader);
    driver.runFrame();
    // Far beyond 26, where a bot with a living hero would fall asleep.
    botObject().setPosition({100, 0, 0});
    driver.runFrames(10);
    EXPECT_TRUE(bot().activ);
    EXPECT_EQ(botObject().tag(), tags::kMainMinion);
}

}  // namespace
}  // namespace hr::test
