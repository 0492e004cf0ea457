// The half-time crowd bonus of the shipped match: the crowd grows by the 20 pets the badge adds,
// so the pets on the field still match the count.
#include <gtest/gtest.h>

#include "match/MatchNames.h"
#include "platform/render/Text.h"
#include "state/ProfileKeys.h"
#include "support/ShippedMatch.h"

namespace hr::test {
namespace {

TEST(CrowdBonusTest, TheHalfTimeBonusShowsTwentyMorePetsAndNoMore) {
    struct Case {
        int startingCrowd;
        int cursorAfter;  // pool slot the refill starts from: right after the shown pets, or wrapped to 0
    };
    for (Case c : {Case{30, -1}, Case{30, 0}, Case{1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.startingCrowd << " pets, cursor " << c.cursorAfter);
        ShippedMatch m(4);
        m.store.setInt(profile::kCrowdBonus, c.startingCrowd - 1);
        m.startPlaying();
        Controll& hero = m.hero();
        hero.iShield = 1e6f;  // no rival takes pets meanwhile
        MainSystem& system = m.system();
        system.gameTimer = system.halfTime + 0.8f;
        ASSERT_TRUE(m.driver.runUntil([&] { return system.ht == 2; }, 120)) << "half time";
        ASSERT_FALSE(hero.CreateMinionUpd) << "the starting pets are all out";
        ASSERT_EQ(activePets(hero), hero.countPet);
        if (c.cursorAfter >= 0) hero.numMinion = c.cursorAfter;

        m.tap();
        ASSERT_TRUE(m.driver.runUntil([&] { return system.ht2 == 1; }, 5)) << "the offer";
        const int before = hero.countPet;
        system.GetRewardCrowd();  // what the ads controller does once video 5 has played
        EXPECT_EQ(hero.countPet, before + MainSystem::kCrowdBonusPets);
        m.driver.runFrames(before + MainSystem::kCrowdBonusPets + 10);
        EXPECT_FALSE(hero.CreateMinionUpd);
        EXPECT_EQ(activePets(hero), hero.countPet) << "the pets shown match the badge";
        EXPECT_EQ(hero.text->get<TextMesh>()->text, std::to_string(hero.countPet));
    }
}

}  // namespace
}  // namespace hr::test
