#include <gtest/gtest.h>

#include "match/MatchFixture.h"
#include "match/YourPlace.h"

namespace hr::test {
namespace {

TEST(YourPlaceLabel, ExactRowHeightsNameTheFirstSixPlaces) {
    struct Case {
        float height;
        const char* label;
    };
    for (const Case& c :
         {Case{0, "1st"}, Case{-0.5f, "2nd"}, Case{-1, "3rd"}, Case{-1.5f, "4th"}, Case{-2, "5th"},
          Case{-2.5f, "6th"}, Case{-3, "-"}, Case{-4.5f, "-"}, Case{-0.49f, "-"}, Case{1.5f, "-"}})
        EXPECT_EQ(YourPlace::placeLabel(c.height), c.label) << c.height;
}

// The end screen's place label, shown after the board placed the player's row.
class YourPlaceEndScreenTest : public MatchFixture {
protected:
    std::string placeShown() {
        GameObject* label = world.find("t_place").get();
        return label ? label->get<TextMesh>()->text : "<missing>";
    }
    void finishWithHeroRowAt(float height) {
        world.find(match::kHeroRow)->setLocalPosition({0, height, 0});
        system().GameFinished();
        frame();
    }
};

TEST_F(YourPlaceEndScreenTest, ShowsThePlaceOfTheLastRefreshReportsItOnceAndGoes) {
    build();
    finishWithHeroRowAt(-0.5f);
    EXPECT_EQ(placeShown(), "2nd");
    EXPECT_FALSE(world.find("t_place")->get<YourPlace>());
    // An event without parameters goes out twice: by name, then with the two standard ones.
    EXPECT_EQ(analytics.count("gp_ss-place"), 2);
    ASSERT_NE(analytics.last("gp_ss-place"), nullptr);
    EXPECT_EQ(analytics.last("gp_ss-place")->parameters.size(), 2u);
    world.find(match::kHeroRow)->setLocalPosition({0, 0, 0});
    frames(5);
    EXPECT_EQ(placeShown(), "2nd");
    EXPECT_EQ(analytics.count("gp_ss-place"), 2);
}

TEST_F(YourPlaceEndScreenTest, SeventhPlaceOrACaughtLeaderShowsADash) {
    build();
    finishWithHeroRowAt(-3.0f);
    EXPECT_EQ(placeShown(), "-");
}

TEST_F(YourPlaceEndScreenTest, CaughtLeaderShowsADashWhateverTheRow) {
    build();
    frame();
    // As a clash does it: the end screen first, then the leader's removal, both before the
    // screen's first frame.
    world.destroy(hero);
    finishWithHeroRowAt(0.0f);
    EXPECT_EQ(placeShown(), "-");
}

TEST_F(YourPlaceEndScreenTest, MissingRankingRowShowsADash) {
    build();
    world.destroy(world.find(match::kHeroRow));
    frame();
    system().GameFinished();
    frame();
    EXPECT_EQ(placeShown(), "-");
}

}  // namespace
}  // namespace hr::test
