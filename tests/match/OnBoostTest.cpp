/*
 * Checks what a boost does for the crowd that collects it: timers or points, the sound, the effect
 * left behind and the boost's removal. Each test places a boost with addBoost; most then pass a
 * collector's collider straight to OnTriggerEnter through enter, so the outcome can be read
 * without running a frame. The last test instead lets a leader run into the trigger. Hero and bot
 * crowds are both set up, so a gain credited to the wrong crowd shows.
 */
#include <string>

#include "match/FieldFixture.h"
#include "match/OnBoost.h"

namespace hr::test {
namespace {

class OnBoostTest : public FieldFixture {
protected:
    static constexpr Vec3 kBoostAt{4, 0, 6};
    // Differs from both 10 and -1, so the table can tell a timer left alone from one that was set
    // or cancelled.
    static constexpr float kRunning = 5.0f;  // a boost timer already running when the pick-up happens

    ObjectRef effectTemplate;

    void SetUp() override {
        FieldFixture::SetUp();
        twoCrowdsWithMemberPets();
        effectTemplate = world.createTemplate("PickupFx").ref();
    }

    ObjectRef addBoost(const std::string& name) {
        GameObject& o = world.create("boost");
        // The 45 degree turn tells an effect that takes over the boost's rotation from one left
        // unturned.
        o.setPositionAndRotation(kBoostAt, Quat::euler(0, 45, 0));
        auto& trigger = o.add<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.9f;
        o.add<AudioSource>().clip = "boost";
        auto& b = o.add<OnBoost>();
        b.nameBoost = name;
        b.effect = effectTemplate;
        return o.ref();
    }
    static void enter(ObjectRef boost, GameObject& collector) {
        boost->get<OnBoost>()->OnTriggerEnter(colliderOf(collector));
    }
    static int boostSounds(ObjectRef boost) { return boost->get<AudioSource>()->playCount(); }
};

TEST_F(OnBoostTest, EachBoostActsOnTheCollectingCrowdAsItsTableSays) {
    struct Case {
        const char* name;
        bool byPet;
        float iSpeed, iShield;  // the leader's timers right after
        int points;             // scoreAll gained
    };
    const Case cases[] = {
        {"speedUp", true, 10, -1, 0},  // a pet's speed boost cancels a running shield
        {"speedUp", false, 10, kRunning, 0},
        {"shield", true, -1, 10, 0},  // and a pet's shield a running speed boost
        {"shield", false, kRunning, 10, 0},
        {"crowd", true, kRunning, kRunning, 50 * 50},
        {"crowd", false, kRunning, kRunning, 25 * 50},
        {"mystery", true, kRunning, kRunning, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.byPet ? " by a pet" : " by the leader"));
        Controll& leader = bot();
        leader.iSpeed = kRunning;
        leader.iShield = kRunning;
        // The bot's points carry over between cases: the leader's crowd boost starts from the 2500
        // its pet just earned, so only the gain of 1250 is compared.
        const int before = leader.scoreAll;
        ObjectRef boost = addBoost(c.name);
        enter(boost, c.byPet ? botPet() : leader.gameObject());
        EXPECT_FLOAT_EQ(leader.iSpeed, c.iSpeed);
        EXPECT_FLOAT_EQ(leader.iShield, c.iShield);
        EXPECT_EQ(leader.scoreAll - before, c.points);
        EXPECT_EQ(hero().scoreAll, 0) << "no other crowd profits";
    }
}

TEST_F(OnBoostTest, CollectedBoostLeavesItsEffectDropsAwayAndGoesTwoSecondsLater) {
    ObjectRef boost = addBoost("shield");
    enter(boost, heroPet());
    ObjectRef fx = world.find("PickupFx(Clone)");
    ASSERT_TRUE(fx.alive());
    EXPECT_EQ(fx->position(), kBoostAt);
    EXPECT_NEAR(angleBetween(fx->rotation(), Quat::euler(0, 45, 0)), 0, 1e-2);
    EXPECT_EQ(boost->position(), (kBoostAt - Vec3{0, 999, 0}));
    // 1.9 s and then 0.2 s more bracket the two-second delay: the boost still exists at 1.9 and is
    // gone by 2.1.
    driver.runSeconds(1.9);
    EXPECT_TRUE(boost.alive());
    driver.runSeconds(0.2);
    EXPECT_FALSE(boost.alive());
}

TEST_F(OnBoostTest, OnlyThePlayersCrowdHearsItsPickUps) {
    struct Case {
        const char* what;
        // The lambdas below spell out their GameObject& return type; a deduced one would return by
        // value instead of naming the object in the world.
        std::function<GameObject&()> collector;
        int sounds;
    };
    const Case cases[] = {
        {"hero", [&]() -> GameObject& { return hero().gameObject(); }, 1},
        {"hero's pet", [&]() -> GameObject& { return heroPet(); }, 1},
        {"bot leader", [&]() -> GameObject& { return bot().gameObject(); }, 0},
        {"bot's pet", [&]() -> GameObject& { return botPet(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRef boost = addBoost("mystery");  // even a boost without an effect is heard
        enter(boost, c.collector());
        EXPECT_EQ(boostSounds(boost), c.sounds);
        EXPECT_EQ(boost->position().y, -999.0f);
    }
}

TEST_F(OnBoostTest, OtherTagsTakeNothingAndASecondCollectorInTheSameStepNeither) {
    ObjectRef boost = addBoost("crowd");
    GameObject& young = heroPet(1);
    young.setTag(std::string(tags::kUntagged));
    enter(boost, young);
    EXPECT_EQ(boost->position(), kBoostAt);
    EXPECT_FALSE(world.find("PickupFx(Clone)").alive());
    EXPECT_EQ(hero().scoreAll, 0);

    enter(boost, hero().gameObject());
    // The boost has already dropped away, but enter delivers the call whatever the distance, so
    // the refusal has to come from OnBoost itself.
    enter(boost, bot().gameObject());
    EXPECT_EQ(hero().scoreAll, 25 * 50);
    EXPECT_EQ(bot().scoreAll, 0);
    EXPECT_EQ(boostSounds(boost), 1);
}

TEST_F(OnBoostTest, ALeaderRunningThroughAPickUpCollectsItThroughItsTrigger) {
    // The plain reference stays valid to the end: the run lasts one second, and a collected boost
    // is removed only after two.
    GameObject& b = *addBoost("speedUp");
    b.setPosition({0, 0, 3});
    hero().StartedGame = true;
    hero().speed = 6;
    driver.runSeconds(1);
    EXPECT_EQ(b.position().y, -999.0f);
    // The pick-up sets the timer to 10 partway through the one-second run, so less than 1 can have
    // run off it.
    EXPECT_GT(hero().iSpeed, 9.0f);
}

}  // namespace
}  // namespace hr::test
