// The shipped match ends once, however many rivals reach the hero in the same physics step, and a
// leader is absorbed or caught once, by one of the rivals touching it.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "support/ShippedMatch.h"

namespace hr::test {
namespace {

int popupsShowing(ShippedMatch& m) { return m.objectsNamed(std::string(names::kTextCountPet) + "(Clone)"); }

TEST(MatchEndTest, TwoRivalsReachingTheHeroInOneStepEndTheMatchOnce) {
    enum class Second { Bot, Farmer };
    for (Second second : {Second::Bot, Second::Farmer}) {
        SCOPED_TRACE(second == Second::Bot ? "two bots" : "a bot and a farmer");
        ShippedMatch m(5);
        m.startPlaying();
        Controll& hero = m.hero();
        hero.scoreAll = 400;  // a reward of 100 gold
        m.ready(hero, 1, {0, 0, 0});
        Controll& first = m.crowd(m.bot(1));
        m.ready(first, 40, {});
        m.pushInto(first, hero.gameObject(), {0.6f, 0, 0});
        if (second == Second::Bot) {
            Controll& other = m.crowd(m.bot(6));
            m.ready(other, 40, {});
            m.pushInto(other, hero.gameObject(), {-0.6f, 0, 0});
        } else {
            m.farmer().setPosition(hero.gameObject().position() + Vec3{0, 0, 0.6f});
        }
        ASSERT_TRUE(m.runUntilGone(hero.gameObject().ref(), 3));
        m.driver.runFrames(3);

        EXPECT_EQ(m.system().stepGame, MainSystem::kFinished);
        EXPECT_EQ(m.objectsNamed(names::kEndLevel), 1) << "one end screen";
        EXPECT_EQ(m.system().receiveGold, 100);
        EXPECT_EQ(m.store.getInt(profile::kGold), 100) << "the reward is paid once";
        EXPECT_EQ(m.analytics.count("level_finish"), 1);
        EXPECT_EQ(m.named(names::kDefeatSound).get<AudioSource>()->playCount(), 1);
    }
}

TEST(MatchEndTest, ALeaderTouchedByTwoBiggerCrowdsInOneStepIsAbsorbedByOne) {
    ShippedMatch m(5);
    m.startPlaying();
    m.ready(m.hero(), 1, {-30, 0, -30});  // out of the way
    Controll& small = m.crowd(m.bot(3));
    Controll& left = m.crowd(m.bot(1));
    Controll& right = m.crowd(m.bot(7));
    m.ready(small, 2, {10, 0, 10});
    m.ready(left, 30, {});
    m.ready(right, 30, {});
    m.pushInto(left, small.gameObject(), {-0.6f, 0, 0});
    m.pushInto(right, small.gameObject(), {0.6f, 0, 0});
    left.scoreAll = right.scoreAll = 0;
    ASSERT_TRUE(m.runUntilGone(small.gameObject().ref(), 3));

    // Five bonus calls of 50 points each go to one of the two.
    EXPECT_EQ(left.scoreAll + right.scoreAll, 250);
    EXPECT_TRUE(left.scoreAll == 0 || right.scoreAll == 0);
    EXPECT_EQ(popupsShowing(m), 1) << "one \"+5\"";
    EXPECT_EQ(m.system().stepGame, MainSystem::kFirstHalf) << "a bot's loss ends nothing";
}

// The match controller itself: a second "GameFinished" (from any caller) changes nothing.
TEST(MatchEndTest, ASecondGameFinishedChangesNothing) {
    ShippedMatch m(5);
    m.startPlaying();
    m.hero().scoreAll = 800;
    m.system().GameFinished();
    m.driver.runFrames(2);
    const Vec3 clock = m.named(match::kTimerLabel).localPosition();
    m.named(names::kMainSystem).sendMessage(messages::kGameFinished);
    m.system().GameFinished();
    m.driver.runFrames(2);
    EXPECT_EQ(m.objectsNamed(names::kEndLevel), 1);
    EXPECT_EQ(m.store.getInt(profile::kGold), 200);
    EXPECT_EQ(m.analytics.count("level_finish"), 1);
    EXPECT_EQ(m.named(match::kTimerLabel).localPosition(), clock) << "the clock moved out of sight once";
}

}  // namespace
}  // namespace hr::test
