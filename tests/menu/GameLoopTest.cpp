// The whole loop as the shipped game plays it: the first scene, the menu, a match started with
// "b_play", the end screen and "MENU" back to the menu, all through the scenes as registered.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "match/MainSystem.h"
#include "menu/MenuFixture.h"
#include "sim/MatchRunner.h"

namespace hr::test {
namespace {

class GameLoopTest : public MenuFixture {
protected:
    GameLoopTest() {
        tally.inner = &analytics;
        world.services().analytics = &tally;
    }
    // Runs frames until the scene is active; returns the seconds of game time that took.
    double runUntilScene(std::string_view scene, int maxFrames) {
        const double start = world.time().time;
        shipped.driver.runUntil([&] { return world.activeScene() == scene; }, uint64_t(maxFrames));
        return world.time().time - start;
    }
    EventTally tally;
};

int heroCountIn(const std::string& report) {
    std::smatch m;
    static const std::regex hero("\"object\": \"Hero\"[^}]*\"countPet\": (-?[0-9]+)");
    return std::regex_search(report, m, hero) ? std::stoi(m[1]) : -1;
}

TEST_F(GameLoopTest, FirstSceneMenuMatchEndScreenAndBackToTheMenu) {
    shipped.load(names::kSceneFirst);
    EXPECT_EQ(eventsNamed("firstScene"), 2);  // by name alone, then with the standard parameters
    // A fresh profile waits 2.5 s before the menu.
    const double wait = runUntilScene(names::kSceneMenu, 400);
    ASSERT_EQ(world.activeScene(), names::kSceneMenu);
    EXPECT_NEAR(wait, 2.5, 0.05);
    frames(1);
    ASSERT_EQ(gold(), 3950);

    click(menu::kPlayButton);
    runUntilScene(names::kSceneGame, 10);
    ASSERT_EQ(world.activeScene(), names::kSceneGame);
    EXPECT_EQ(store.getInt(profile::kWeeklyStart), 1);
    EXPECT_EQ(store.getInt(profile::kCrowdBonus), 0);

    const std::string report = playWholeMatch(world, tally);
    ASSERT_EQ(world.activeScene(), names::kSceneMenu) << report;
    frames(1);
    const int hero = heroCountIn(report);
    ASSERT_GE(hero, 0) << report;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m, std::regex("\"receiveGold\": ([0-9]+)")));
    const int paid = std::stoi(m[1]);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(gold(), 3950 + paid);
    EXPECT_EQ(store.getInt(profile::kMaxPet), hero);
    EXPECT_EQ(store.getInt(profile::kNumLvlPlayer), 1);
    EXPECT_EQ(eventsNamed("level_start"), 1);
    EXPECT_EQ(eventsNamed("level_finish"), 1);

    // The menu is back and shows what the match changed; after the first match the calendar opens
    // with day 1 due.
    EXPECT_NE(named(names::kGui).get<MainMenu>(), nullptr);
    EXPECT_EQ(textOf(menu::kGoldLabel), std::to_string(gold()));
    EXPECT_EQ(textOf(menu::kBestLabel), std::to_string(hero));
    EXPECT_EQ(cameraX(), menu::kCalendarScreenX);
    EXPECT_EQ(named("b_day1").tag(), tags::kButton);
    // Achievements unlock from the best crowd the match left.
    click("b_day1");
    EXPECT_EQ(cameraX(), menu::kPlayScreenX);
    EXPECT_EQ(exists("b_a1"), hero < 10);
}

TEST_F(GameLoopTest, ALaterLaunchWaitsOneAndAHalfSeconds) {
    store.setInt(profile::kFirstStart, 1);
    shipped.load(names::kSceneFirst);
    const double wait = runUntilScene(names::kSceneMenu, 400);
    EXPECT_NEAR(wait, 1.5, 0.05);
    // The menu is asked for once: the first scene's controller parks its timer.
    EXPECT_EQ(world.activeScene(), names::kSceneMenu);
}

}  // namespace
}  // namespace hr::test
