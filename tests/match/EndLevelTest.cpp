/*
 * Tests when the hero's ranking row is removed as the match finishes: at once if the leader is
 * gone, otherwise according to the row's local height, with 1.5 as the first height that removes
 * it.
 */
#include <gtest/gtest.h>

#include "match/EndLevel.h"
#include "match/MatchFixture.h"

namespace hr::test {
namespace {

class EndLevelTest : public MatchFixture {
protected:
    void finishWithHeroRowAt(float height) {
        world.find(match::kHeroRow)->setLocalPosition({0, height, 0});
        system().GameFinished();
        frame();
        frame();
    }
};

TEST_F(EndLevelTest, CaughtLeaderLosesItsRankingRowAtOnce) {
    build();
    frame();
    world.destroy(hero);  // removed at the end of the frame in which the end screen starts
    // Height 0 would keep the row of a living leader, so its removal here comes from the missing
    // hero.
    finishWithHeroRowAt(0);
    EXPECT_FALSE(exists(match::kHeroRow));
}

TEST_F(EndLevelTest, RowStaysBelowOneAndAHalfAndGoesFromThereUp) {
    struct Case {
        float height;
        bool stays;
    };
    for (const Case& c :
         {Case{0, true}, Case{-4.5f, true}, Case{1.49f, true}, Case{1.5f, false}, Case{7, false}}) {
        MatchScene scene;
        scene.build();
        scene.world.find(match::kHeroRow)->setLocalPosition({0, c.height, 0});
        scene.system().GameFinished();
        scene.frames(2);
        EXPECT_EQ(scene.exists(match::kHeroRow), c.stays) << c.height;
    }
}

}  // namespace
}  // namespace hr::test
