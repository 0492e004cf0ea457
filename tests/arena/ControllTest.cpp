/*
 * Tests a crowd leader through its whole life: spawning and set-up, steering and boosts, gaining
 * pets by score, and eating pets or absorbing other leaders. Saved levels are written to the store
 * before the arena is built, because set-up reads them, and the tests usually run one frame before
 * touching a leader. They then set counts, timers and shields by hand and either run further
 * frames or call SetScore, CreateMinion or OnCollisionEnter directly. Score feeds the pet count
 * and the count decides who absorbs whom, while the pool of inactive pets limits how many can be
 * shown, not how many are counted.
 */
#include <climits>
#include <cmath>
#include <set>

#include "arena/ArenaFixture.h"
#include "arena/Controll.h"

namespace hr::test {
namespace {

// ---------------------------------------------------------------- set-up

class ControllSetUpTest : public ArenaFixture {};

TEST_F(ControllSetUpTest, LeadersNeverShareASpawnPointAndExtrasKeepTheirScenePosition) {
    // Two points for three leaders, so one of them has to go without.
    build(2, [&] {
        addLeader("Hero", false, {1, 0, 1});
        addLeader("1Bot", true, {2, 0, 2});
        addLeader("2Bot", true, {3, 0, 3});
    });
    // All three woke in creation order: the first two took both points, the third found none.
    std::set<float> takenX;
    for (int i = 0; i < 2; ++i) takenX.insert(leaders[i].leader->position().x);
    EXPECT_EQ(takenX, (std::set<float>{100.0f, 110.0f}));
    EXPECT_EQ(leaders[2].leader->position(), (Vec3{3, 0, 3}));
    // Taking a point clears its tag, which keeps the next leader from finding it.
    for (const ObjectRef& p : spawnPoints) EXPECT_EQ(p->tag(), tags::kUntagged);

    // The points outlast the start by about a second: still there at 0.9 s, gone at 1.1 s.
    driver.runSeconds(0.9);
    for (const ObjectRef& p : spawnPoints) EXPECT_TRUE(p.alive());
    driver.runSeconds(0.2);
    for (const ObjectRef& p : spawnPoints) EXPECT_FALSE(p.alive());
}

TEST_F(ControllSetUpTest, HeroStartsWithSavedCountAndItsPetsAppearOnePerFrame) {
    // The starting count is 1 plus skill 2 plus the crowd bonus, here 1 + 1 + 0 = 2.
    store.setInt(profile::kSkill2, 1);
    store.setInt(profile::kCrowdBonus, 0);
    store.setInt(profile::kSkill1, 5);
    store.setString(profile::kNickname, "Farmer Jo");
    build(0, [&] { addLeader("Hero", false, {}).speed = 4; });
    Controll& hero = crowd(leaders[0].leader);
    // The nickname is read while the arena is built, before the first frame.
    EXPECT_EQ(hero.names, "Farmer Jo");

    driver.runFrame();
    EXPECT_EQ(hero.countPet, 2);
    EXPECT_EQ(shownText(leaders[0].text), "2");
    EXPECT_EQ(shownText(leaders[0].textName), "Farmer Jo");
    // Each level of skill 1 adds 0.06 to the hero's speed: 4 + 5 * 0.06 = 4.3.
    EXPECT_NEAR(hero.speed, 4.3f, 1e-5f);
    // Both pets are counted at once, but only one is switched on per frame; CreateMinionUpd is
    // false again when the last one is out.
    EXPECT_EQ(activePets(hero), 1);
    driver.runFrame();
    EXPECT_EQ(activePets(hero), 2);
    EXPECT_FALSE(hero.CreateMinionUpd);
    driver.runFrame();
    EXPECT_EQ(activePets(hero), 2);
}

TEST_F(ControllSetUpTest, UpgradesScaleHeroAndBotsDifferently) {
    store.setInt(profile::kSkill1, 10);
    store.setInt(profile::kSkill2, 3);
    store.setInt(profile::kSkill3, 2);
    store.setInt(profile::kCrowdBonus, 20);
    build(0, [&] {
        addLeader("Hero", false, {}).speed = 5;
        addLeader("7Bot", true, {30, 0, 0}).speed = 5;
    });
    driver.runFrame();
    Controll& hero = crowd(leaders[0].leader);
    Controll& bot = crowd(leaders[1].leader);
    // 1 + 3 + 20 = 24. For speed, the same 10 levels of skill 1 add 0.6 to the hero but only 0.2
    // to a bot, which is 0.02 a level.
    EXPECT_EQ(hero.countPet, 24);
    EXPECT_NEAR(hero.speed, 5.6f, 1e-5f);
    EXPECT_EQ(hero.chanceDouble, 0);
    EXPECT_FALSE(hero.StartedGame);
    EXPECT_NEAR(bot.speed, 5.2f, 1e-5f);
    EXPECT_EQ(bot.chanceDouble, 10);
    // A bot's starting count is not fixed, so only its range can be checked.
    EXPECT_GE(bot.countPet, 2);
    EXPECT_LE(bot.countPet, 18);
    EXPECT_EQ(bot.countRank, 7);
    EXPECT_TRUE(bot.StartedGame);
    EXPECT_FALSE(bot.CreateMinionUpd);  // a bot shows its pets only when it wakes near the hero
}

TEST_F(ControllSetUpTest, PoolHoldsMaxMinionsMinusOneParkedInactivePets) {
    build(0, [&] { addLeader("1Bot", true, {}, 5); });
    driver.runFrame();
    Controll& bot = crowd(leaders[0].leader);
    ASSERT_EQ(bot.allMinions.size(), 4u);
    ObjectRef holder = world.find("1BotMain");
    ASSERT_TRUE(holder.alive());
    for (const ObjectRef& pet : bot.allMinions) {
        EXPECT_FALSE(pet->activeSelf());
        EXPECT_EQ(pet->name(), "1BotMinion");
        EXPECT_EQ(pet->parent(), holder);
        // Waiting pets are scattered over a far square on the ground, thousands of units from the
        // spawn points.
        EXPECT_GE(pet->position().x, 4444.0f);
        EXPECT_LT(pet->position().x, 9999.0f);
        EXPECT_GE(pet->position().z, 4444.0f);
        EXPECT_LT(pet->position().z, 9999.0f);
        EXPECT_EQ(pet->position().y, 0.0f);
        EXPECT_EQ(pet->get<Minion>()->Hero, leaders[0].leader);
        EXPECT_TRUE(pet->get<Minion>()->enabled());
    }
    // The crowd's own template waits at least 50 units above its leader.
    EXPECT_GE(bot.minionLoad->position().y, 50.0f);
    EXPECT_LT(bot.minionLoad->position().y, 2000.0f);
}

TEST_F(ControllSetUpTest, PetTemplateWearsTheSkinAndHeroPetsSitOnTheirLayer) {
    store.setInt(profile::kCurSkin, 1);
    build(0, [&] {
        // A bound of 17 gives 16 pets, which leaves two beyond the 14 that animate.
        addLeader("Hero", false, {}, 17);
        addLeader("2Bot", true, {30, 0, 0}, 3);
    });
    driver.runFrame();
    Controll& hero = crowd(leaders[0].leader);
    ASSERT_TRUE(hero.skinnn.alive());
    EXPECT_EQ(hero.skinnn->name(), "Skin1(Clone)");
    EXPECT_EQ(hero.skinnn->parent(), leaders[0].leader);

    auto* load = hero.minionLoad->get<Minion>();
    ASSERT_NE(load, nullptr);
    const auto& bodyMats = load->body->get<MeshRenderer>()->materials;
    // Skin colours 0 and 2 go to the body and colour 1 to the backpack.
    EXPECT_EQ(bodyMats[0].color, kSkin1Colors[0]);
    EXPECT_EQ(bodyMats[1].color, kSkin1Colors[2]);
    EXPECT_EQ(load->backpack->get<MeshRenderer>()->materials[0].color, kSkin1Colors[1]);
    EXPECT_FLOAT_EQ(hero.minionLoad->get<Rigidbody>()->mass, 0.1f);

    ASSERT_EQ(hero.allMinions.size(), 16u);
    for (size_t i = 0; i < hero.allMinions.size(); ++i) {
        GameObject& pet = *hero.allMinions[i];
        EXPECT_EQ(pet.layer(), layers::kHeroPets);
        // The pool pets must show the same skin colour as the template.
        EXPECT_EQ(pet.get<Minion>()->body->get<MeshRenderer>()->materials[0].color, kSkin1Colors[0]);
        const bool animated = i < 14;  // pool pets 1..14 animate, 15 on never do
        EXPECT_EQ(pet.get<Minion>()->body->get<Animation>()->enabled(), animated) << i;
        EXPECT_EQ(pet.get<Minion>()->backpack->get<Animation>()->enabled(), animated) << i;
    }
    Controll& bot = crowd(leaders[1].leader);
    ASSERT_EQ(bot.allMinions.size(), 2u);
    // Only the hero's pets get a layer of their own; a bot's pets stay on the default one.
    EXPECT_EQ(bot.allMinions[0]->layer(), layers::kDefault);
}

TEST_F(ControllSetUpTest, FirstFrameDetachesTheBadgeClearsTheIconAndHidesTheShield) {
    build(0, [&] { addLeader("Hero", false, {3, 0, 4}); });
    const LeaderParts& p = leaders[0];
    driver.runFrame();
    Controll& hero = crowd(p.leader);
    EXPECT_FALSE(p.badge->parent().alive());
    EXPECT_EQ(hero.boostIco, p.boostIco);
    EXPECT_EQ(hero.shieldEffect, p.badgeShield);
    // Sprite 0 means that no icon is shown.
    EXPECT_EQ(p.boostIco->get<SpriteRenderer>()->sprite, 0u);
    EXPECT_FALSE(p.badgeShield->activeSelf());
    // Scene values 0: both timers are negative after the first decrement.
    EXPECT_FLOAT_EQ(hero.speedBonus, 1.0f);
    // -999 is the resting value of a shield that has ended.
    EXPECT_FLOAT_EQ(hero.iShield, -999.0f);
    // The badge floats 2 units above the leader's position.
    EXPECT_EQ(p.badge->position(), (Vec3{3, 2, 4}));

    // The badge no longer turns with the leader but keeps following it.
    hero.gameObject().setPositionAndRotation({10, 0, 0}, Quat::euler(0, 90, 0));
    driver.runFrame();
    EXPECT_EQ(p.badge->position(), (Vec3{10, 2, 0}));
    EXPECT_EQ(p.badge->rotation(), Quat::identity());
}

TEST_F(ControllSetUpTest, ClonnedLeaderSkipsAllSetUp) {
    store.setString(profile::kNickname, "Nobody");
    // The flag is set while the arena is still being built, early enough to stop even the steps
    // that run before the first frame, such as reading the nickname.
    build(1, [&] { addLeader("Hero", false, {5, 0, 5}).clonned = true; });
    driver.runFrame();
    Controll& c = crowd(leaders[0].leader);
    EXPECT_EQ(c.names, "");
    EXPECT_EQ(leaders[0].leader->position(), (Vec3{5, 0, 5}));
    // The free spawn point keeps its tag, because this leader never claimed it.
    EXPECT_EQ(spawnPoints[0]->tag(), tags::kRespawn);
    EXPECT_TRUE(c.allMinions.empty());
    EXPECT_FALSE(c.skinnn.alive());
    EXPECT_FALSE(world.find("HeroMain").alive());
}

// Values the game must survive with a sound fallback instead of a crash or a wrong skin.
TEST(ControllFallbackTest, SkinIndexOutsideTheListWearsSkinZero) {
    // Only 0 and 1 are valid here; 2 is already one past the end.
    for (int stored : {0, 1, 2, 40, -1}) {
        SCOPED_TRACE(stored);
        ArenaScene s;
        s.store.setInt(profile::kCurSkin, stored);
        s.build(0, [&] { s.addLeader("Hero", false, {}); });
        s.driver.runFrame();
        EXPECT_EQ(ArenaScene::crowd(s.leaders[0].leader).skinnn->name(),
                  stored == 1 ? "Skin1(Clone)" : "Skin0(Clone)");
    }
}

TEST(ControllFallbackTest, EmptySkinListGivesNoSkinAndAWorkingCrowd) {
    ArenaScene s;
    s.build(0, [&] { s.addLeader("Hero", false, {}); });
    // The list is emptied after the build but before the first frame, so the skin lookup finds
    // nothing.
    s.skinCollector->get<SkinCollector>()->skins.clear();
    s.driver.runFrames(3);
    Controll& hero = ArenaScene::crowd(s.leaders[0].leader);
    EXPECT_FALSE(hero.skinnn.alive());
    EXPECT_EQ(hero.allMinions.size(), 4u);
    // With no saved levels the count starts at 1, so one of the 4 pool pets is active.
    EXPECT_EQ(ArenaScene::activePets(hero), 1);
}

TEST(ControllFallbackTest, PoolBoundBelowTwoGivesNoPoolAndGrowthStillCounts) {
    // Bound 2 is the smallest that still gives a pet; the others must end in an empty pool, not in
    // a negative size.
    for (int bound : {2, 1, 0, -3}) {
        SCOPED_TRACE(bound);
        ArenaScene s;
        s.build(0, [&] { s.addLeader("Hero", false, {}, bound); });
        s.driver.runFrames(2);
        Controll& hero = ArenaScene::crowd(s.leaders[0].leader);
        EXPECT_EQ(hero.allMinions.size(), bound == 2 ? 1u : 0u);
        const int before = hero.countPet;
        // 51 + 50 passes 100, so this one call brings growth even where there is no pet to show.
        hero.score = 51;
        hero.SetScore(20);
        EXPECT_EQ(hero.countPet, before + 1);
        // With one pool pet or none the cursor has nowhere to go but 0.
        EXPECT_EQ(hero.numMinion, 0);
    }
}

TEST(ControllFallbackTest, BotNameWithoutLeadingDigitRanksZero) {
    ArenaScene s;
    s.build(0, [&] {
        s.addLeader("Bot", true, {});
        s.addLeader("9Bot", true, {40, 0, 0});
        s.addLeader("", true, {80, 0, 0});
    });
    // No frame has run: the rank is already read from the name during the build.
    EXPECT_EQ(ArenaScene::crowd(s.leaders[0].leader).countRank, 0);
    EXPECT_EQ(ArenaScene::crowd(s.leaders[1].leader).countRank, 9);
    EXPECT_EQ(ArenaScene::crowd(s.leaders[2].leader).countRank, 0);
}

TEST(ControllFallbackTest, HugeAndNegativeSavedLevelsStayFinite) {
    // The levels feed sums and products, which would leave the integer range at these extremes if
    // they were used as they are.
    for (int32_t level : {INT_MAX, INT_MIN, -5}) {
        SCOPED_TRACE(level);
        ArenaScene s;
        for (auto key :
             {profile::kSkill1, profile::kSkill2, profile::kSkill3, profile::kSkill4, profile::kCrowdBonus})
            s.store.setInt(key, level);
        s.build(0, [&] {
            s.addLeader("Hero", false, {}, 3).speed = 4;
            s.addLeader("3Bot", true, {40, 0, 0}, 3);
        });
        s.driver.runFrames(2);
        Controll& hero = ArenaScene::crowd(s.leaders[0].leader);
        Controll& bot = ArenaScene::crowd(s.leaders[1].leader);
        EXPECT_TRUE(std::isfinite(hero.speed));
        EXPECT_TRUE(std::isfinite(bot.speed));
        EXPECT_GE(hero.countPet, 0);
        // An absorb under a huge bonus level finishes and leaves sane points.
        s.leaders[1].leader->setTag(std::string(tags::kMainMinion));
        // A larger count for the hero and a negative shield on the bot are what an absorb needs.
        hero.countPet = 10;
        bot.countPet = 1;
        bot.iShield = -1;
        hero.OnCollisionEnter({s.leaders[1].leader, s.leaders[1].leader, {}});
        EXPECT_GE(hero.scoreAll, 0);
        EXPECT_GE(hero.score, 0);
        EXPECT_LE(hero.score, 100);
    }
}

TEST(ControllFallbackTest, TargetStraightAboveKeepsTheHeadingAndPointsNeverOverflow) {
    ArenaScene s;
    s.build(0, [&] { s.addLeader("1Bot", true, {2, 0, 2}); });
    s.driver.runFrame();
    Controll& bot = ArenaScene::crowd(s.leaders[0].leader);
    s.leaders[0].leader->setRotation(Quat::euler(0, 40, 0));
    // Ticks come when timer2 passes 0.7, so -100 keeps them away for far longer than this test
    // runs.
    bot.timer2 = -100;
    bot.target = {2, 5, 2};  // no ground direction to turn to
    s.driver.runFrames(5);
    EXPECT_NEAR(ArenaScene::headingDegrees(*s.leaders[0].leader), 40.0f, 1e-3f);

    // One call adds 50, which would pass INT_MAX from here; the total stops at the limit instead
    // of wrapping to a negative number.
    bot.scoreAll = INT_MAX - 10;
    bot.SetScore(20);
    EXPECT_EQ(bot.scoreAll, INT_MAX);
}

// ---------------------------------------------------------------- steering and speed

class ControllSteeringTest : public ArenaFixture {};

TEST_F(ControllSteeringTest, TurningRateIsCapped) {
    struct Case {
        bool bot;
        float degreesPerSecond;
    };
    for (Case c : {Case{false, 350}, Case{true, 220}}) {
        SCOPED_TRACE(c.bot ? "bot" : "hero");
        ArenaScene s;
        s.build(0, [&] { s.addLeader(c.bot ? "1Bot" : "Hero", c.bot, {}); });
        s.driver.runFrame();
        Controll& leader = ArenaScene::crowd(s.leaders[0].leader);
        GameObject& o = *s.leaders[0].leader;
        o.setRotation(Quat::identity());
        if (c.bot) {
            leader.timer2 = -100;  // no decision tick overrides the target
            leader.target = {10, 0, 0};
        } else {
            s.leaders[0].stick->setPosition({100, 0, 0});  // stick to the right of the base: +x
            // Steering needs both a stick offset for the direction and a non-zero axis as the sign
            // of input.
            s.world.input().setAxis("Horizontal", 1);
        }
        // At 60 frames a second this is about 5.83 degrees for the hero and 3.67 for a bot, so ten
        // frames bring them to 58.3 and 36.7, still short of 90.
        const float step = c.degreesPerSecond * kDt;
        float previous = 0;
        for (int frame = 1; frame <= 10; ++frame) {
            s.driver.runFrame();
            const float heading = headingDegrees(o);
            EXPECT_NEAR(heading, std::min(90.0f, step * frame), 1e-2f) << frame;
            EXPECT_LE(angleDiff(heading, previous), step + 1e-3f);
            previous = heading;
        }
        // Another 60 frames take both past the moment of arrival and show that the heading settles
        // instead of swinging on.
        s.driver.runFrames(60);
        EXPECT_NEAR(headingDegrees(o), 90.0f, 1e-2f);
    }
}

TEST_F(ControllSteeringTest, HeroWithoutJoystickInputRunsStraightOn) {
    build(0, [&] { addLeader("Hero", false, {}).speed = 6; });
    driver.runFrame();
    Controll& hero = crowd(leaders[0].leader);
    GameObject& o = *leaders[0].leader;
    o.setRotation(Quat::euler(0, 30, 0));
    leaders[0].stick->setPosition({100, 0, 0});  // an offset alone does not steer
    hero.StartedGame = true;
    driver.runFrames(30);
    EXPECT_NEAR(headingDegrees(o), 30.0f, 1e-3f);
    // 30 frames are half a second, which at speed 6 makes 3 units along the heading.
    const Vec3 expected = Quat::euler(0, 30, 0) * Vec3{0, 0, 3};
    EXPECT_NEAR(o.position().x, expected.x, 1e-3f);
    EXPECT_NEAR(o.position().z, expected.z, 1e-3f);
}

TEST_F(ControllSteeringTest, HeroTurnsBeforeThePlayStartsButDoesNotMove) {
    build(0, [&] { addLeader("Hero", false, {}).speed = 6; });
    driver.runFrame();
    leaders[0].stick->setPosition({-100, 0, 0});  // stick to the left: -x
    // The axis only signals that the stick is in use. The heading comes from the stick's offset,
    // which is why this negative vertical value still turns the hero to 270.
    world.input().setAxis("Vertical", -0.2f);
    driver.runFrames(60);
    EXPECT_NEAR(headingDegrees(*leaders[0].leader), 270.0f, 1e-2f);
    // Movement waits for StartedGame; turning does not.
    EXPECT_EQ(leaders[0].leader->position(), Vec3::zero());
}

TEST_F(ControllSteeringTest, SpeedBonusAppliesFromIShieldZeroAndShowsTheIcon) {
    struct Case {
        float iSpeedBefore;
        float bonus;
    };
    // The timer drops by one frame before it is tested. kDt lands exactly on 0 and still counts as
    // boosted, while half of kDt falls below 0 and does not.
    for (Case c : {Case{kDt, 1.5f}, Case{kDt * 0.5f, 1.0f}, Case{3.0f, 1.5f}}) {
        SCOPED_TRACE(c.iSpeedBefore);
        ArenaScene s;
        s.build(0, [&] { s.addLeader("Hero", false, {}).speed = 6; });
        s.driver.runFrame();
        Controll& hero = ArenaScene::crowd(s.leaders[0].leader);
        hero.StartedGame = true;
        hero.iSpeed = c.iSpeedBefore;
        s.driver.runFrame();
        EXPECT_FLOAT_EQ(hero.speedBonus, c.bonus);
        EXPECT_EQ(s.leaders[0].boostIco->get<SpriteRenderer>()->sprite, c.bonus > 1 ? kSpeedIcon : 0u);
        // The bonus works in the same frame: 6 / 60 = 0.1 units without it, 0.15 with it.
        EXPECT_NEAR(s.leaders[0].leader->position().z, 6 * kDt * c.bonus, 1e-5f);
    }
}

TEST_F(ControllSteeringTest, SpeedIconClearsWhenTheBoostRunsOut) {
    build(0, [&] { addLeader("Hero", false, {}); });
    driver.runFrame();
    Controll& hero = crowd(leaders[0].leader);
    // 0.1 s lasts through the next frame but not through the 0.2 s after it.
    hero.iSpeed = 0.1f;
    driver.runFrame();
    EXPECT_EQ(leaders[0].boostIco->get<SpriteRenderer>()->sprite, kSpeedIcon);
    driver.runSeconds(0.2);
    EXPECT_FLOAT_EQ(hero.speedBonus, 1.0f);
    EXPECT_EQ(leaders[0].boostIco->get<SpriteRenderer>()->sprite, 0u);
}

TEST_F(ControllSteeringTest, TenSecondShieldShowsAtOnceAndHidesOnTheFirstFrameBelowZero) {
    build(0, [&] { addLeader("Hero", false, {}); });
    driver.runFrame();
    Controll& hero = crowd(leaders[0].leader);
    GameObject& shield = *leaders[0].badgeShield;
    hero.iShield = 10;
    int visibleFrames = 0;
    // 700 frames bound the loop in case the shield never ends; 10 s should take about 600.
    for (int frame = 0; frame < 700; ++frame) {
        // Predicts the value the frame will test, since the frame itself replaces a negative value
        // by -999.
        const float after = hero.iShield - kDt;
        driver.runFrame();
        if (after >= 0) {
            ASSERT_TRUE(shield.activeSelf()) << frame;
            ++visibleFrames;
        } else {
            EXPECT_FALSE(shield.activeSelf());
            EXPECT_FLOAT_EQ(hero.iShield, -999.0f);
            break;
        }
    }
    // Subtracting kDt hundreds of times gathers rounding error, so the last visible frame may fall
    // one earlier or later.
    EXPECT_NEAR(visibleFrames, 600, 1);
}

TEST_F(ControllSteeringTest, ShieldCutShortHidesNextFrameAndShortShieldNeverShows) {
    build(0, [&] { addLeader("Hero", false, {}); });
    driver.runFrame();
    Controll& hero = crowd(leaders[0].leader);
    GameObject& shield = *leaders[0].badgeShield;
    hero.iShield = 10;
    driver.runFrame();
    ASSERT_TRUE(shield.activeSelf());
    hero.iShield = -1;  // what a speed boost does to a running shield
    driver.runFrame();
    EXPECT_FALSE(shield.activeSelf());
    // The forced -1 ends like a normal timeout, with the same resting value.
    EXPECT_FLOAT_EQ(hero.iShield, -999.0f);
    hero.iShield = 5;  // between 0 and 9 nothing changes
    driver.runFrames(10);
    EXPECT_FALSE(shield.activeSelf());
}

// ---------------------------------------------------------------- growth

class ControllGrowthTest : public ArenaFixture {
protected:
    Controll& heroAfterSetUp(int maxMinions = 5) {
        build(0, [&] { addLeader("Hero", false, {}, maxMinions); });
        driver.runFrame();
        return crowd(leaders[0].leader);
    }
    static std::vector<int> activeSlots(const Controll& c) {
        std::vector<int> out;
        for (size_t i = 0; i < c.allMinions.size(); ++i)
            if (c.allMinions[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(ControllGrowthTest, CursorWrapsAndAnActiveSlotAddsNoPetButStillCounts) {
    Controll& hero = heroAfterSetUp(5);
    // Lays out a pool of 4 with slot 0 free, slot 1 taken and the cursor on slot 2. DestroyMinion
    // frees slot 0 the way a lost pet would.
    for (const ObjectRef& p : hero.allMinions) p->setActive(false);
    hero.allMinions[0]->setActive(true);
    hero.allMinions[1]->setActive(true);
    hero.numMinion = 2;
    hero.allMinions[0]->get<Minion>()->DestroyMinion();
    // Read after DestroyMinion, so that whatever the loss does to the count is already included.
    const int count = hero.countPet;

    // The cursor visits 2, 3, 0 and 1. Slot 1 is already active, so the last step changes no pet
    // and only the count goes up.
    const std::vector<std::vector<int>> expected = {{1, 2}, {1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    for (size_t step = 0; step < expected.size(); ++step) {
        hero.score = 51;  // the next call crosses 100
        hero.SetScore(20);
        EXPECT_EQ(activeSlots(hero), expected[step]) << step;
        EXPECT_EQ(hero.countPet, count + static_cast<int>(step) + 1);
    }
    // Four steps through four slots bring the cursor back to where it began.
    EXPECT_EQ(hero.numMinion, 2);
    EXPECT_EQ(shownText(leaders[0].text), std::to_string(count + 4));
}

TEST_F(ControllGrowthTest, ReturningPetComesBackAtTheLeaderWithTheReturnEffect) {
    Controll& hero = heroAfterSetUp(5);
    hero.gameObject().setPosition({7, 0, 3});
    GameObject& pet = *hero.allMinions[1];
    ASSERT_FALSE(pet.activeSelf());
    // The cursor names the slot that CreateMinion fills next.
    hero.numMinion = 1;
    hero.CreateMinion();
    EXPECT_TRUE(pet.activeSelf());
    EXPECT_EQ(pet.position(), (Vec3{7, 0, 3}));
    EXPECT_TRUE(pet.findChild("ReturnFx(Clone)").alive());
    // The effect hangs on the pet itself and so moves along with it.
    EXPECT_EQ(newPetEffect->parent(), pet.ref());
    EXPECT_FLOAT_EQ(newPetEffect->get<GoAwayCoordinate999>()->t, 0.75f);
    EXPECT_TRUE(newPetEffect->get<GoAwayCoordinate999>()->enabled());
}

TEST_F(ControllGrowthTest, ThirdCallAddsTheFirstPetAndTheRemainderCreepsUp) {
    Controll& hero = heroAfterSetUp(20);
    const int base = hero.countPet;
    // Each call adds 50. Growth needs more than 100, so the second call stops at exactly 100
    // without a pet; the third reaches 150, gives one and keeps 150 - 99 = 51. The fourth reaches
    // 101 and keeps 2, so the remainder rises by 1 with each later round.
    const int scores[] = {50, 100, 51, 2, 52, 3, 53, 4};
    const int added[] = {0, 0, 1, 2, 2, 3, 3, 4};
    for (int call = 0; call < 8; ++call) {
        hero.SetScore(20);
        EXPECT_EQ(hero.score, scores[call]) << call;
        EXPECT_EQ(hero.countPet, base + added[call]) << call;
        EXPECT_EQ(hero.scoreAll, 50 * (call + 1));
    }
}

TEST_F(ControllGrowthTest, SecondPetChanceIsChanceDoubleOutOf101) {
    struct Case {
        int chance;
        double lo, hi;
    };
    // A draw out of 101 makes 0 impossible and 101 certain. For 50 the expected share is 50 / 101,
    // about 0.495, and the range leaves room for chance over 500 growths.
    for (Case c : {Case{0, 0, 0}, Case{101, 1, 1}, Case{50, 0.42, 0.57}}) {
        SCOPED_TRACE(c.chance);
        ArenaScene s;
        s.build(0, [&] { s.addLeader("5Bot", true, {}, 30); });
        s.driver.runFrame();
        Controll& bot = ArenaScene::crowd(s.leaders[0].leader);
        bot.chanceDouble = c.chance;
        int doubles = 0;
        const int growths = 500;
        for (int i = 0; i < growths; ++i) {
            const int before = bot.countPet;
            // From 51 one call is enough to grow, so every pass of the loop is one growth.
            bot.score = 51;
            bot.SetScore(20);
            const int gained = bot.countPet - before;
            ASSERT_TRUE(gained == 1 || gained == 2);
            // gained is 1 or 2, so this adds 1 for each second pet.
            doubles += gained - 1;
        }
        const double share = double(doubles) / growths;
        EXPECT_GE(share, c.lo);
        EXPECT_LE(share, c.hi);
    }
}

TEST_F(ControllGrowthTest, HeroCheersOnTheSeventhCallThenEverySevenToFourteen) {
    Controll& hero = heroAfterSetUp();
    AudioSource& wohoo = sound(names::kWohoo);
    for (int call = 1; call <= 6; ++call) hero.SetScore(20);
    EXPECT_EQ(wohoo.playCount(), 0);
    hero.SetScore(20);
    EXPECT_EQ(wohoo.playCount(), 1);
    EXPECT_GE(wohoo.pitch, 1.0f);
    EXPECT_LE(wohoo.pitch, 1.221f);
    int calls = 0;
    // The limit of 20 ends the loop if no second cheer comes; calls then fails the upper bound of
    // 14.
    while (wohoo.playCount() == 1 && calls < 20) {
        hero.SetScore(20);
        ++calls;
    }
    EXPECT_GE(calls, 7);
    EXPECT_LE(calls, 14);
}

TEST_F(ControllGrowthTest, BotsNeverCheer) {
    build(0, [&] { addLeader("1Bot", true, {}); });
    driver.runFrame();
    // 30 calls would bring a hero at least two cheers: one on the 7th call and one no later than
    // the 21st.
    for (int i = 0; i < 30; ++i) crowd(leaders[0].leader).SetScore(20);
    EXPECT_EQ(sound(names::kWohoo).playCount(), 0);
}

TEST_F(ControllGrowthTest, MinusPetNeverGoesBelowZero) {
    Controll& hero = heroAfterSetUp();
    // The last pair shows the floor: a loss at 0 leaves 0, and the label still reads 0.
    for (auto [before, after] : {std::pair{3, 2}, std::pair{1, 0}, std::pair{0, 0}}) {
        hero.countPet = before;
        hero.MinusPet();
        EXPECT_EQ(hero.countPet, after);
        EXPECT_EQ(shownText(leaders[0].text), std::to_string(after));
    }
}

TEST_F(ControllGrowthTest, SetColorPetsByNameTintsTheBadgeAndRaisesTheBoardAlpha) {
    build(0, [&] { addLeader("1Bot", true, {}); });
    driver.runFrame();
    const Color col{0.2f, 0.3f, 0.4f, 0.7f};
    // The call goes by message name, so a handler under a different name would show up only at run
    // time; the result must therefore be true.
    EXPECT_TRUE(leaders[0].leader->sendMessage(messages::kSetColorPets, col));
    const Color board = crowd(leaders[0].leader).colorPlayer;
    EXPECT_FLOAT_EQ(board.r, 0.2f);
    EXPECT_FLOAT_EQ(board.b, 0.4f);
    // Only the board colour gets 1 added to its alpha: 0.7 becomes 1.7, while the badge and the
    // score box keep 0.7.
    EXPECT_FLOAT_EQ(board.a, 1.7f);
    EXPECT_EQ(leaders[0].badge->get<SpriteRenderer>()->color, col);
    EXPECT_EQ(leaders[0].scoreBox->get<SpriteRenderer>()->color, col);
}

TEST_F(ControllGrowthTest, GetFoodRemovesTheItemAtTheEndOfTheFrame) {
    Controll& hero = heroAfterSetUp();
    ObjectRef food = world.create("food").ref();
    hero.GetFood(food);
    // Removal is put off to the end of the frame, so the item still exists right after the call.
    EXPECT_TRUE(food.alive());
    driver.runFrame();
    EXPECT_FALSE(food.alive());
}

// ---------------------------------------------------------------- clashes

class ControllClashTest : public ArenaFixture {
protected:
    // The hero at the origin and a bot 20 units away, each with three member pets.
    void twoCrowdsWithMemberPets() {
        // 1 + 2 gives the hero its three pets.
        store.setInt(profile::kSkill2, 2);
        build(0, [&] {
            addLeader("Hero", false, {});
            addLeader("1Bot", true, {20, 0, 0});
        });
        driver.runFrame();
        // A bot does not bring out its pets by itself and there is no Bot component here to wake
        // it, so the count is fixed at 3 and the pets are called out by hand.
        bot().countPet = 3;
        bot().StartCreateMinion();
        // New pets are untagged at first and cannot be eaten. The wait lets them become members,
        // which the tag check below confirms.
        driver.runSeconds(1.5);
        ASSERT_EQ(activePets(hero()), 3);
        ASSERT_EQ(activePets(bot()), 3);
        ASSERT_EQ(bot().allMinions[0]->tag(), tags::kMinion);
    }
    Controll& hero() { return crowd(leaders[0].leader); }
    Controll& bot() { return crowd(leaders[1].leader); }
    // Stands in for a contact with one object, so that a test can call OnCollisionEnter without
    // any physics.
    static Collision touch(ObjectRef o) { return {o, o, o->position()}; }
};

TEST_F(ControllClashTest, LeaderEatsAnUnshieldedRivalMemberPet) {
    twoCrowdsWithMemberPets();
    GameObject& pet = *bot().allMinions[0];
    // Saved first, because an eaten pet is moved to (0, 999, 0) and the effect must appear where
    // it was.
    const Vec3 at = pet.position();
    hero().OnCollisionEnter(touch(pet.ref()));
    EXPECT_FALSE(pet.activeSelf());
    EXPECT_EQ(pet.position(), (Vec3{0, 999, 0}));
    EXPECT_EQ(bot().countPet, 2);
    EXPECT_EQ(hero().scoreAll, 50);
    EXPECT_EQ(killEffect->position(), (at + Vec3{0, 0.5f, 0}));
    EXPECT_FLOAT_EQ(killEffect->get<GoAwayCoordinate999>()->t, 0.5f);
    EXPECT_TRUE(world.find("DeathFx(Clone)").alive());
}

TEST_F(ControllClashTest, OwnShieldedYoungAndOrphanPetsAreNotEaten) {
    twoCrowdsWithMemberPets();
    GameObject& own = *hero().allMinions[0];
    GameObject& shielded = *bot().allMinions[0];
    GameObject& young = *bot().allMinions[1];
    GameObject& orphan = *bot().allMinions[2];
    // One reason for each pet: an active shield, a missing member tag, an owner that no longer
    // exists; the fourth belongs to the hero itself.
    shielded.get<Minion>()->shieldEffect->setActive(true);
    young.setTag(std::string(tags::kUntagged));
    // The owner is destroyed and a frame is run before the reference is used, because a removal
    // takes effect only with the frame.
    ObjectRef gone = world.create("gone").ref();
    world.destroy(gone);
    driver.runFrame();
    orphan.get<Minion>()->Hero = gone;

    for (GameObject* pet : {&own, &shielded, &young, &orphan}) {
        SCOPED_TRACE(pet->name());
        hero().OnCollisionEnter(touch(pet->ref()));
        EXPECT_TRUE(pet->activeSelf());
    }
    EXPECT_EQ(hero().countPet, 3);
    EXPECT_EQ(bot().countPet, 3);
    EXPECT_EQ(hero().scoreAll, 0);
}

// Before the player's first tap (which sets StartedGame) the hero cannot be absorbed.
TEST_F(ControllClashTest, AHeroWaitingForTheFirstTapCannotBeAbsorbed) {
    twoCrowdsWithMemberPets();
    ObjectRef heroRef = leaders[0].leader;
    hero().iShield = -999;
    // With 30 against 3 and no shield, StartedGame is the one thing left that can protect the
    // hero.
    bot().countPet = 30;
    // The waiting case must come first, as the second one removes the hero.
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "started" : "waiting");
        hero().StartedGame = started;
        EXPECT_EQ(hero().waitingForPlayer(), !started);
        bot().OnCollisionEnter(touch(heroRef));
        EXPECT_EQ(heroRef->isBeingRemoved(), started);
        EXPECT_EQ(probe().gameFinished, started ? 1 : 0);
    }
    EXPECT_FALSE(bot().waitingForPlayer()) << "bots never wait";
}

TEST_F(ControllClashTest, TheEatersOwnShieldPlaysNoPart) {
    twoCrowdsWithMemberPets();
    // A running shield guards its holder from being absorbed but does not stop it from eating.
    hero().iShield = 5;
    hero().OnCollisionEnter(touch(bot().allMinions[0]));
    EXPECT_EQ(bot().countPet, 2);
}

TEST_F(ControllClashTest, RunningIntoRivalPetsEatsThemThroughPhysicsContacts) {
    twoCrowdsWithMemberPets();
    // The bot's pets stand around it at (20, 0, 0); the hero runs there along +x.
    GameObject& heroObj = *leaders[0].leader;
    heroObj.setRotation(Quat::euler(0, 90, 0));
    // 10 units a second for 2.5 s makes 25, enough to run through the group at 20.
    hero().speed = 10;
    hero().StartedGame = true;
    driver.runSeconds(2.5);
    EXPECT_LT(bot().countPet, 3);
    // How many pets are hit is left to the physics, so the checks tie score and active pets to
    // whatever count remains, at 50 points a pet.
    EXPECT_EQ(hero().scoreAll, 50 * (3 - bot().countPet));
    EXPECT_EQ(activePets(bot()), bot().countPet);
}

TEST(ControllAbsorbTest, OnlyStrictlyLargerCrowdsAbsorbUnshieldedLeaders) {
    struct Case {
        int heroCount, botCount;
        float botShield;
        bool absorbed;
    };
    // A shield protects down to and including 0, so 0 still blocks the absorb and -0.01 does not.
    // Equal crowds leave each other alone.
    const Case cases[] = {
        {11, 10, -999, true}, {11, 10, -0.01f, true}, {10, 10, -999, false},
        {11, 10, 0, false},   {50, 10, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heroCount << " vs " << c.botCount << " shield " << c.botShield);
        ArenaScene s;
        // One level of skill 4 makes an absorb worth 10 score calls, 10 * 50 = 500, instead of the
        // 5 calls without it.
        s.store.setInt(profile::kSkill4, 1);
        s.build(0, [&] {
            s.addLeader("Hero", false, {});
            s.addLeader("1Bot", true, {30, 0, 0});
        });
        s.driver.runFrame();
        ObjectRef heroRef = s.leaders[0].leader, botRef = s.leaders[1].leader;
        Controll& hero = ArenaScene::crowd(heroRef);
        Controll& bot = ArenaScene::crowd(botRef);
        // An awake leader carries this tag. No Bot component is present to set it, so the test
        // does.
        botRef->setTag(std::string(tags::kMainMinion));
        hero.countPet = c.heroCount;
        bot.countPet = c.botCount;
        bot.iShield = c.botShield;
        hero.iShield = -999;
        hero.OnCollisionEnter({botRef, botRef, {}});
        // Equal counts: neither side of the touch wins.
        if (c.heroCount == c.botCount) bot.OnCollisionEnter({heroRef, heroRef, {}});
        // The absorbed leader is gone only after this frame.
        s.driver.runFrame();
        EXPECT_TRUE(heroRef.alive());
        EXPECT_EQ(botRef.alive(), !c.absorbed);
        EXPECT_EQ(hero.scoreAll, c.absorbed ? 500 : 0);
        EXPECT_EQ(heroRef->get<AudioSource>()->playCount(), c.absorbed ? 1 : 0);
        const std::vector<std::string> expectedPopups =
            c.absorbed ? std::vector<std::string>{"+10"} : std::vector<std::string>{};
        EXPECT_EQ(*s.popups, expectedPopups);
        // Losing a bot does not end the match; losing the hero does.
        EXPECT_EQ(s.probe().gameFinished, 0);
        if (c.absorbed) {
            EXPECT_EQ(s.killEffect->position(), (Vec3{30, 0.5f, 0}));
        }
    }
}

TEST(ControllAbsorbTest, HeroAbsorbedByABotEndsTheMatchWithDefeatSounds) {
    ArenaScene s;
    s.build(0, [&] {
        s.addLeader("Hero", false, {});
        s.addLeader("4Bot", true, {1, 0, 0});
    });
    s.driver.runFrame();
    ObjectRef heroRef = s.leaders[0].leader, botRef = s.leaders[1].leader;
    Controll& hero = ArenaScene::crowd(heroRef);
    Controll& bot = ArenaScene::crowd(botRef);
    // Both sounds must be running, or the checks that they were stopped would prove nothing.
    s.sound(names::kMusic).play();
    s.sound(names::kEndLevel).play();
    hero.StartedGame = true;  // the player has tapped
    hero.countPet = 5;
    hero.iShield = -1;
    bot.countPet = 20;
    // Rules out second pets, so that growth can be counted exactly.
    bot.chanceDouble = 0;
    bot.OnCollisionEnter({heroRef, heroRef, {}});

    EXPECT_EQ(s.probe().gameFinished, 1);
    EXPECT_EQ(s.sound(names::kOuch).playCount(), 1);
    EXPECT_EQ(s.sound(names::kDefeatSound).playCount(), 1);
    EXPECT_FALSE(s.sound(names::kMusic).isPlaying());
    EXPECT_FALSE(s.sound(names::kEndLevel).isPlaying());
    // The hero's own source plays when it absorbs a leader, but a bot's stays silent.
    EXPECT_EQ(botRef->get<AudioSource>()->playCount(), 0);
    EXPECT_EQ(bot.scoreAll, 250);  // skill4 absent: 5 calls
    EXPECT_EQ(*s.popups, std::vector<std::string>{"+5"});
    // The score runs 50, 100, 51, 2, 52, with a pet at the third and fourth call: 20 + 2 = 22.
    EXPECT_EQ(bot.countPet, 22);  // the absorbed crowd is not handed over: 5 calls from 0 grow twice
    EXPECT_TRUE(heroRef.alive());
    s.driver.runFrame();
    EXPECT_FALSE(heroRef.alive());
}

}  // namespace
}  // namespace hr::test
