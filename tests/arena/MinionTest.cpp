/*
 * Runs pets frame by frame in a simulated arena and checks how they join a crowd, follow their
 * leader, take over its boosts, die and come back. Every case builds its scene first and then
 * advances frames before it reads a pet. The table-driven cases build a new ArenaScene for each
 * row, so one row's timers and effects can't leak into the next. Many checks depend on how many
 * frames have passed, so an extra or missing runFrame can change their result.
 */
#include <algorithm>

#include "arena/ArenaFixture.h"
#include "arena/Minion.h"
#include "support/ShippedMatch.h"

namespace hr::test {
namespace {

class MinionTest : public ArenaFixture {
protected:
    // The hero with one pet (slot 0), active from the first frame.
    Controll& heroWithOnePet(float speed = 0) {
        // The speed is set inside the build callback, so it is in place before the first frame
        // runs.
        build(0, [&] { addLeader("Hero", false, {}).speed = speed; });
        driver.runFrame();
        Controll& hero = crowd(leaders[0].leader);
        EXPECT_EQ(activePets(hero), 1);
        return hero;
    }
    GameObject& firstPet() { return *crowd(leaders[0].leader).allMinions[0]; }
};

TEST_F(MinionTest, BecomesAMemberAfterOneSecondAndKeepsItWhenBroughtBack) {
    Controll& hero = heroWithOnePet();
    GameObject& pet = firstPet();
    // The two runs add up to 1.1 s and straddle the one-second mark: still untagged after 0.9 s, a
    // member after 0.2 s more.
    driver.runSeconds(0.9);
    EXPECT_EQ(pet.tag(), tags::kUntagged);
    driver.runSeconds(0.2);
    EXPECT_EQ(pet.tag(), tags::kMinion);

    pet.get<Minion>()->DestroyMinion();
    EXPECT_FALSE(pet.activeSelf());
    EXPECT_EQ(pet.position(), (Vec3{0, 999, 0}));
    EXPECT_TRUE(world.find("DeathFx(Clone)").alive());
    // numMinion selects the pool slot that CreateMinion brings back, so 0 picks the pet just
    // destroyed. No frame runs before the checks below, so the tag must be there at once, without
    // a second wait.
    hero.numMinion = 0;
    hero.CreateMinion();
    // A member again from the frame it comes back.
    EXPECT_TRUE(pet.activeSelf());
    EXPECT_EQ(pet.tag(), tags::kMinion);
}

TEST_F(MinionTest, SetHeroBindsToTheLeaderAndTakesTheMatchEffects) {
    Controll& hero = heroWithOnePet(3.5f);
    auto& m = *firstPet().get<Minion>();
    EXPECT_EQ(m.Hero, leaders[0].leader);
    EXPECT_FLOAT_EQ(m.speed, hero.speed);
    EXPECT_EQ(m.deathEffect, deathFx);
    EXPECT_EQ(m.respEffect, returnFx);
    EXPECT_TRUE(m.enabled());
    EXPECT_FALSE(m.shieldEffect->activeSelf());
}

TEST(MinionOrphanTest, PetsDieWithinOneSecondOfTheirLeaderLeaving) {
    struct Case {
        double ageWhenLeaderGoes;
        int minFrames, maxFrames;  // frames without the leader until the pet is gone
    };
    // At age 2.0 the pet is past its first second and goes in the first counted frame. At age 0.3
    // about 0.7 s of that second remain, which at 60 frames a second is 42 frames, inside the 40
    // to 44 allowed.
    for (Case c : {Case{2.0, 1, 1}, Case{0.3, 40, 44}}) {
        SCOPED_TRACE(c.ageWhenLeaderGoes);
        ArenaScene s;
        s.build(0, [&] { s.addLeader("Hero", false, {4, 0, 2}); });
        s.driver.runFrame();
        Controll& hero = ArenaScene::crowd(s.leaders[0].leader);
        // A copy of the pool, because hero must not be used once its leader is destroyed, while
        // the pets are still checked afterwards.
        std::vector<ObjectRef> pool = hero.allMinions;
        GameObject& pet = *pool[0];
        s.driver.runSeconds(c.ageWhenLeaderGoes);
        s.world.destroy(s.leaders[0].leader);
        s.driver.runFrame();
        ASSERT_FALSE(s.leaders[0].leader.alive());
        // Taken while the pet is still active, since dying moves it to y = 999. The death particle
        // is expected 0.5 above this spot.
        const Vec3 lastPosition = pet.position();
        int frames = 0;
        // The cap of 120 ends the loop if the pet never dies, and the maxFrames check then fails.
        while (pet.activeSelf() && frames < 120) {
            s.driver.runFrame();
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(pet.position(), (Vec3{0, 999, 0}));
        ASSERT_EQ(s.probe().particlePositions.size(), 1u);
        EXPECT_EQ(s.probe().particlePositions[0], (lastPosition + Vec3{0, 0.5f, 0}));
        EXPECT_EQ(s.probe().particleIndices, std::vector<int>{1});
        // The pool's inactive pets stay inactive for good.
        s.driver.runSeconds(1.5);
        for (const ObjectRef& p : pool) EXPECT_FALSE(p->activeSelf());
        EXPECT_EQ(s.probe().particleIndices.size(), 1u);
    }
}

TEST(MinionFollowTest, PetRunsAtHalfSpeedAndIsPulledTowardItsLeader) {
    struct Case {
        float speed;
        bool holderMoved;  // the crowd's holder off the origin and turned: world and local differ
    };
    // The expected position is the same with and without a moved holder, so following has to work
    // in world space.
    for (Case c : {Case{30, false}, Case{300, false}, Case{30, true}}) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.holderMoved ? " moved holder" : ""));
        ArenaScene s;
        s.build(0, [&] { s.addLeader("Hero", false, {}).speed = c.speed; });
        s.driver.runFrame();
        GameObject& leader = *s.leaders[0].leader;
        GameObject& pet = *ArenaScene::crowd(s.leaders[0].leader).allMinions[0];
        ASSERT_NE(pet.parentObject(), nullptr) << "pets live under their crowd's holder";
        // The holder moves before the pet is placed; moved afterwards, it would carry its child
        // away from the origin.
        if (c.holderMoved) pet.parentObject()->setPositionAndRotation({3, 0, -2}, Quat::euler(0, 30, 0));
        leader.setPositionAndRotation({20, 0, 5}, Quat::euler(0, 90, 0));
        pet.setPositionAndRotation({0, 0, 0}, Quat::identity());
        s.driver.runFrame();
        // Forward along its own facing (+z) at half speed, then the pull of dt * speed * 0.2.
        const Vec3 moved{0, 0, c.speed * 0.5f * ArenaScene::kDt};
        // With a step of 1/60 s, speed 30 gives moved.z = 0.25 and f = 0.1, so the pet ends at (2,
        // 0, 0.725). Speed 300 makes f ten times as large, and the clamp keeps the pull from
        // overshooting the leader.
        const float f = clamp01(ArenaScene::kDt * c.speed * 0.2f);
        const Vec3 expected = moved + (Vec3{20, 0, 5} - moved) * f;
        EXPECT_NEAR(pet.position().x, expected.x, 1e-3f);
        EXPECT_NEAR(pet.position().z, expected.z, 1e-3f);
        // The pet has the leader's rotation after one frame, although its step went along its old
        // facing: it moves first and turns afterwards.
        EXPECT_NEAR(angleBetween(pet.rotation(), leader.rotation()), 0.0f, 1e-2f);
    }
}

TEST(MinionStatusTest, BoostAndShieldNeedTheLeadersTimerStrictlyAboveZero) {
    struct Case {
        float leaderTimeBefore;  // the leader takes one frame off before the pet reads it
        bool on;
    };
    // One step of leader time is down to 0 when the pet reads it, so boost and shield stay off.
    // Two steps leave one, which is above 0 and switches both on.
    for (Case c : {Case{ArenaScene::kDt, false}, Case{2 * ArenaScene::kDt, true}}) {
        SCOPED_TRACE(c.leaderTimeBefore);
        ArenaScene s;
        s.build(0, [&] { s.addLeader("Hero", false, {}); });
        s.driver.runFrame();
        Controll& hero = ArenaScene::crowd(s.leaders[0].leader);
        auto& pet = *hero.allMinions[0]->get<Minion>();
        hero.iSpeed = c.leaderTimeBefore;
        hero.iShield = c.leaderTimeBefore;
        pet.timerS = 0;  // refresh on the next frame
        s.driver.runFrame();
        EXPECT_FLOAT_EQ(pet.bonusSpeed, c.on ? 1.75f : 1.0f);
        EXPECT_EQ(pet.shieldEffect->activeSelf(), c.on);
        EXPECT_EQ(pet.CheckKill(), !c.on);
        // The leader's own speed bonus already applies at 0.
        EXPECT_FLOAT_EQ(hero.speedBonus, 1.5f);
    }
}

TEST_F(MinionTest, ShieldFollowsTheLeaderOnlyAtTheNextRefresh) {
    Controll& hero = heroWithOnePet();
    auto& pet = *firstPet().get<Minion>();
    pet.timerS = 0;
    driver.runFrame();  // refresh: no shield
    // The 10 s outlast the test, so only the pet's refresh timing matters. The pet still holds its
    // old state 0.6 s after the last refresh and has the shield by 0.75 s.
    hero.iShield = 10;
    driver.runSeconds(0.6);
    EXPECT_FALSE(pet.shieldEffect->activeSelf());
    EXPECT_TRUE(pet.CheckKill());
    driver.runSeconds(0.15);
    EXPECT_TRUE(pet.shieldEffect->activeSelf());
    EXPECT_FALSE(pet.CheckKill());
}

TEST_F(MinionTest, EatingFoodScoresFiftyAndShowsPlusOne) {
    Controll& hero = heroWithOnePet();
    GameObject& pet = firstPet();
    pet.setPosition({3, 0, 3});
    pet.get<Minion>()->EatFood();
    EXPECT_EQ(hero.scoreAll, 50);
    EXPECT_EQ(*popups, std::vector<std::string>{"+1"});
    ObjectRef popup = world.find("textCountPet(Clone)");
    ASSERT_TRUE(popup.alive());
    EXPECT_EQ(popup->position(), (Vec3{3, 1.5f, 3}));
}

TEST_F(MinionTest, MinusPetTellsTheLeaderAndReturnEffectRidesOnThePet) {
    Controll& hero = heroWithOnePet();
    hero.countPet = 4;
    GameObject& pet = firstPet();
    pet.get<Minion>()->minusPet();
    EXPECT_EQ(hero.countPet, 3);
    // The pet is moved before the effect appears, so a local position of zero shows that the
    // effect sits on the pet and not at a fixed place.
    pet.setPosition({8, 0, 1});
    pet.get<Minion>()->MinionReturn();
    std::vector<ObjectRef> effects;
    for (const ObjectRef& child : pet.children())
        if (child->name() == "ReturnFx(Clone)") effects.push_back(child);
    ASSERT_EQ(effects.size(), 2u);  // one from the growth step at set-up, one now
    EXPECT_EQ(effects.back()->localPosition(), Vec3::zero());
}

// In the shipped match the first pets of a crowd hop: their body and backpack animations are
// switched on while the pet still waits, inactive, in the pool. The others stand still. A pet
// killed and brought back hops again: the frame walk follows both the switches and the activity.
TEST(MinionShippedTest, TheFirstPetsOfACrowdHopAndHopAgainAfterComingBack) {
    ShippedMatch m;
    m.startPlaying();
    Controll& hero = m.hero();
    ASSERT_GT(hero.allMinions.size(), 20u);
    // Measures the body's height relative to its pet over 30 frames, so the pet's own travel
    // doesn't count. A range above 0.02 is a hop.
    auto hops = [&](GameObject& pet) {
        const ObjectRef body = pet.get<Minion>()->body;
        float low = body->localPosition().y, high = low;
        for (int f = 0; f < 30; ++f) {
            m.driver.runFrame();
            low = std::min(low, body->localPosition().y);
            high = std::max(high, body->localPosition().y);
        }
        return high - low > 0.02f;
    };
    // Either slot may already be active in the running match; only an inactive one is brought
    // back, by pointing numMinion at it.
    for (size_t slot : {size_t{0}, size_t{20}})
        if (!hero.allMinions[slot]->activeSelf()) {
            hero.numMinion = static_cast<int>(slot);
            hero.CreateMinion();
        }
    GameObject& first = *hero.allMinions[0];
    GameObject& later = *hero.allMinions[20];
    ASSERT_TRUE(first.activeSelf());
    ASSERT_TRUE(later.activeSelf());
    EXPECT_TRUE(hops(first));
    EXPECT_FALSE(hops(later));

    first.get<Minion>()->DestroyMinion();
    // Lets frames pass while the pet is inactive, so the hop checked at the end has to resume
    // after a real pause.
    m.driver.runFrames(5);
    ASSERT_FALSE(first.activeSelf());
    hero.numMinion = 0;
    hero.CreateMinion();
    ASSERT_TRUE(first.activeSelf());
    EXPECT_TRUE(hops(first));
}

}  // namespace
}  // namespace hr::test
