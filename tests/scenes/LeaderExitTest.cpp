// What a leader of the shipped match carries leaves the field with it: its count badge with the
// count, the name and the shield bubble, and a bot's marker on the screen.
#include <gtest/gtest.h>

#include <string>

#include "support/ShippedMatch.h"

namespace hr::test {
namespace {

// References to the parts of one leader. They are collected while it is alive and can still be
// asked about their objects once those are destroyed.
struct LeaderParts {
    ObjectRef badge, count, name, shield, marker, pointer;
};

// Reads the parts through the leader's own fields, so it must run before the leader goes. Without
// a marker the pointer stays an empty reference.
LeaderParts partsOf(ShippedMatch& m, Controll& c) {
    LeaderParts p{c.countPetsBox, c.text, c.textName, c.shieldEffect, m.markerOf(c.gameObject().ref()), {}};
    // The marker's pointer rides on the hero, outside the marker's own tree.
    if (GameObject* marker = p.marker.get())
        if (auto* arrow = marker->findChild("arrow")->get<ArrowGUI>()) p.pointer = arrow->metka;
    return p;
}

// The marker and its pointer are checked for bots only, because the hero carries neither.
void expectAllGone(const LeaderParts& p, bool bot) {
    EXPECT_FALSE(p.badge.alive()) << "the count badge";
    EXPECT_FALSE(p.count.alive()) << "the count";
    EXPECT_FALSE(p.name.alive()) << "the name";
    EXPECT_FALSE(p.shield.alive()) << "the shield bubble";
    if (bot) {
        EXPECT_FALSE(p.marker.alive()) << "the marker";
        EXPECT_FALSE(p.pointer.alive()) << "the marker's pointer on the hero";
    }
}

TEST(LeaderExitTest, TheBadgeAndTheMarkerLeaveWithTheirLeader) {
    enum class How { BotAbsorbedByHero, BotCaughtByFarmer, HeroAbsorbedByBot, HeroCaughtByFarmer };
    for (How how :
         {How::BotAbsorbedByHero, How::BotCaughtByFarmer, How::HeroAbsorbedByBot, How::HeroCaughtByFarmer}) {
        SCOPED_TRACE(static_cast<int>(how));
        ShippedMatch m(3);
        m.startPlaying();
        Controll& hero = m.hero();
        Controll& bot = m.crowd(m.bot(4));
        const bool botGoes = how == How::BotAbsorbedByHero || how == How::BotCaughtByFarmer;
        Controll& leaving = botGoes ? bot : hero;
        // Collected now, because the leader's fields can't be read once it has left.
        const LeaderParts parts = partsOf(m, leaving);
        ASSERT_TRUE(parts.badge && parts.count && parts.name && parts.shield);
        if (botGoes) {
            ASSERT_TRUE(parts.marker.alive() && parts.pointer.alive());
        }
        // With no parent, the badge isn't destroyed along with the leader's own tree. It has to be
        // removed separately, which is what this test watches.
        ASSERT_EQ(parts.badge->parent(), ObjectRef{}) << "detached at the first frame";

        const ObjectRef leavingRef = leaving.gameObject().ref();
        // The bigger crowd wins, so 50 against 1 settles who is absorbed. In the farmer cases the
        // hero keeps its 50 pets and is caught all the same. The two start well apart, so nothing
        // happens before the contact set up below.
        m.ready(hero, how == How::HeroAbsorbedByBot ? 1 : 50, {0, 0, 0});
        m.ready(bot, how == How::HeroAbsorbedByBot ? 50 : 1, {20, 0, 20});
        // Both absorbing cases move the bot into the hero; only the crowd sizes set above decide
        // which of them goes.
        if (how == How::BotAbsorbedByHero) m.pushInto(bot, hero.gameObject());
        if (how == How::HeroAbsorbedByBot) m.pushInto(bot, hero.gameObject());
        if (how == How::BotCaughtByFarmer || how == How::HeroCaughtByFarmer)
            m.farmer().setPosition(leaving.gameObject().position() + Vec3{0.6f, 0, 0});
        ASSERT_TRUE(m.runUntilGone(leavingRef));
        // Leaves a few frames for the separate parts to follow their leader.
        m.driver.runFrames(3);
        expectAllGone(parts, botGoes);
    }
}

// The hero is caught first, which also takes away the object that the bot's pointer rode on. The
// bot must then clear its remaining parts without it.
TEST(LeaderExitTest, ABotThatGoesAfterTheHeroStillTakesItsBadgeAndMarkerAlong) {
    ShippedMatch m(3);
    m.startPlaying();
    Controll& hero = m.hero();
    m.ready(hero, 1, {0, 0, 0});
    m.farmer().setPosition(hero.gameObject().position() + Vec3{0.6f, 0, 0});
    ASSERT_TRUE(m.runUntilGone(hero.gameObject().ref()));

    Controll& bot = m.crowd(m.bot(2));
    const LeaderParts parts = partsOf(m, bot);
    // Only the marker is required to be alive here, since its pointer may already have gone with
    // the hero.
    ASSERT_TRUE(parts.marker.alive());
    m.ready(bot, 5, {-20, 0, -20});
    m.farmer().setPosition(bot.gameObject().position() + Vec3{0.6f, 0, 0});
    ASSERT_TRUE(m.runUntilGone(bot.gameObject().ref()));
    m.driver.runFrames(3);
    expectAllGone(parts, true);
}

}  // namespace
}  // namespace hr::test
