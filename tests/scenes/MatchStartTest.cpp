// The start of the shipped match: leaders start spread over the field, and a player who has not
// tapped "TAP TO START" yet loses nothing, however long the field runs without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scenes/GameScene.h"
#include "support/ShippedMatch.h"

namespace hr::test {
namespace {

TEST(MatchStartTest, LeadersStartFarApartAndClearOfTheFarmers) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        ShippedMatch m(seed);
        m.load();
        std::vector<Vec3> starts;
        for (Controll* c : sceneLeaders(m.world)) starts.push_back(c->gameObject().position());
        ASSERT_EQ(starts.size(), 10u);
        for (size_t i = 0; i < starts.size(); ++i) {
            const float edge = gamescene::kFieldHalf - gamescene::kSpawnFenceClearance;
            EXPECT_LE(std::fabs(starts[i].x), edge);
            EXPECT_LE(std::fabs(starts[i].z), edge);
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(distance(starts[i], starts[j]), gamescene::kSpawnSpacing) << i << " and " << j;
        }
        m.world.forEachObject([&](GameObject& o) {
            if (!o.get<Farmer>()) return;
            for (const Vec3& s : starts)
                EXPECT_GE(distance(o.position(), s), gamescene::kSpawnFarmerClearance)
                    << "a farmer by a start";
        });
    }
}

// Left on "TAP TO START", the hero stays on the field and the match goes on, while bots run
// about; farmers that see it wait for the match to start.
TEST(MatchStartTest, NothingTakesTheHeroBeforeTheFirstTap) {
    constexpr int kWaitFrames = 60 * 30;  // half a minute on the start screen
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        ShippedMatch m(seed);
        m.load();
        const ObjectRef heroRef = m.named(names::kHero).ref();
        std::vector<Vec3> farmers;
        m.world.forEachObject([&](GameObject& o) {
            if (o.get<Farmer>()) farmers.push_back(o.position());
        });
        for (int f = 0; f < kWaitFrames && heroRef.alive(); f += 60) m.driver.runFrames(60);
        ASSERT_TRUE(heroRef.alive()) << "the hero was taken at " << m.world.time().time << " s";
        EXPECT_EQ(m.system().stepGame, MainSystem::kFirstHalf);
        EXPECT_EQ(m.objectsNamed(names::kEndLevel), 0);
        EXPECT_FALSE(m.hero().StartedGame);
        size_t k = 0;
        m.world.forEachObject([&](GameObject& o) {
            if (o.get<Farmer>() && k < farmers.size()) {
                // Rivals running into a farmer may shove it a little; a walk would take it far.
                EXPECT_LT(distance(o.position(), farmers[k++]), 3.0f)
                    << "a farmer walked while the hero waited";
            }
        });
    }
}

// The first tap starts the hero under a shield as long as a shield boost's, bubble and all: the
// first bigger rival it meets cannot end the match at once.
TEST(MatchStartTest, TheFirstTapStartsTheHeroUnderATenSecondShield) {
    ShippedMatch m(6);
    m.load();
    m.system().boostTimer = 1e9f;  // no boosts: a speed boost picked up by a pet ends a shield
    m.driver.runFrames(30);        // a while on the start screen
    Controll& hero = m.hero();
    ASSERT_FALSE(hero.StartedGame);
    m.tap();
    m.driver.runFrames(2);
    ASSERT_TRUE(hero.StartedGame);
    EXPECT_GT(hero.iShield, 9.9f);
    EXPECT_TRUE(hero.shieldEffect->activeSelf()) << "the bubble shows";

    Controll& bot = m.crowd(m.bot(3));
    auto meet = [&] {
        m.ready(bot, 40, {30, 0, -30});
        m.driver.runFrames(2);  // apart, so that the next touch is a new one
        m.pushInto(bot, hero.gameObject());
        m.driver.runFrames(3);
    };
    m.driver.runUntil([&] { return m.world.time().time > 8.0; }, 600);
    meet();
    ASSERT_TRUE(m.named(names::kHero).ref().alive()) << "shielded at 8 s";
    EXPECT_NE(m.system().stepGame, MainSystem::kFinished);

    m.driver.runUntil([&] { return hero.iShield < 0; }, 300);
    EXPECT_GT(m.world.time().time, 10.0);
    EXPECT_FALSE(hero.shieldEffect->activeSelf());
    const ObjectRef heroRef = hero.gameObject().ref();
    meet();
    EXPECT_FALSE(heroRef.alive() && !heroRef->isBeingRemoved()) << "no shield left after 10 s";
    EXPECT_EQ(m.system().stepGame, MainSystem::kFinished);
}

}  // namespace
}  // namespace hr::test
