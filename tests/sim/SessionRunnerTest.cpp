// `herdrush-sim --session` with the local ads network: a full visit pays the crowd bonus, the
// match's videos and the menu's gold video when ads fill, and none of them when nothing fills.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "sim/GameSession.h"
#include "sim/MatchRunner.h"
#include "sim/SessionRunner.h"

namespace hr::test {
namespace {

std::string session(double fill) {
    SessionOptions options;
    options.seed = 3;
    options.ads.fillRate = fill;
    EventTally events;
    GameSession s = createSession(options, "first", [&](World& w) { prepareWholeMatch(w, events); });
    EXPECT_TRUE(s.started());
    return s.started() ? playWholeSession(*s.world, events) : "";
}

int number(const std::string& report, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(report, m, std::regex("\"" + key + "\": (-?[0-9]+)"))) return -999999;
    return std::stoi(m[1]);
}

// The session's own count of what the ads network showed and paid (the match's report has its own).
std::pair<int, int> sessionVideos(const std::string& report) {
    std::smatch m;
    if (!std::regex_search(report, m,
                           std::regex("\"ads\": \\{\"videosShown\": ([0-9]+), \"videosRewarded\": ([0-9]+)")))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

bool flag(const std::string& report, const std::string& key) {
    return report.find("\"" + key + "\": true") != std::string::npos;
}

TEST(SessionRunnerTest, EveryRewardOfAVisitIsPaidOnceWhenAdsFill) {
    const std::string report = session(1.0);
    ASSERT_TRUE(flag(report, "reachedMenu")) << report;
    EXPECT_TRUE(flag(report, "tookCrowdBonus"));
    EXPECT_EQ(number(report, "startingCrowd"), 1 + 20 + 1) << "skill2 1, the bonus, and the leader's own";
    ASSERT_TRUE(flag(report, "backInMenu"));
    EXPECT_TRUE(flag(report, "watchedGoldVideo"));
    EXPECT_EQ(number(report, "goldAtEnd") - number(report, "goldAfterCalendar"), 5000);
    // The match paid its gold twice (the double reward) on top of the starting 3950.
    EXPECT_EQ(number(report, "goldAfterMatch"), 3950 + 2 * number(report, "receiveGold"));
    const auto [shown, rewarded] = sessionVideos(report);
    EXPECT_EQ(shown, rewarded) << "every video shown played to the end and paid";
    EXPECT_GE(rewarded, 3) << "the crowd bonus, the double gold and the gold video at least";
}

TEST(SessionRunnerTest, NothingIsPaidWhenNoAdFills) {
    const std::string report = session(0.0);
    ASSERT_TRUE(flag(report, "backInMenu")) << report;
    EXPECT_FALSE(flag(report, "tookCrowdBonus"));
    EXPECT_EQ(number(report, "startingCrowd"), 2);
    EXPECT_FALSE(flag(report, "watchedGoldVideo"));
    EXPECT_EQ(sessionVideos(report).first, 0);
    EXPECT_EQ(number(report, "goldAfterMatch"), 3950 + number(report, "receiveGold"));
}

}  // namespace
}  // namespace hr::test
