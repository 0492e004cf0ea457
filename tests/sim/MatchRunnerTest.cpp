/*
 * Plays whole matches through playWholeMatch and checks the JSON report it returns. The options
 * decide which offers can be taken up, and the report is then searched as text for the stages
 * passed, the buttons pressed and the gold. An EventTally sits in front of the recording
 * analytics, so events are counted on their way to the recorder; it must be set as the analytics
 * service before the scene is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/MatchFixture.h"
#include "sim/MatchRunner.h"

namespace hr::test {
namespace {

// The 4 covers two quotes, the colon and the space. The value comes back raw: text keeps its
// quotes, and a list is cut at its first comma, which is why "took" is searched for whole. A
// missing key gives an empty string. The opening quote in the search keeps "gold" from matching
// inside "receiveGold".
std::string valueAfter(const std::string& json, const std::string& key) {
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return {};
    at += key.size() + 4;
    return json.substr(at, json.find_first_of(",}\n", at) - at);
}

struct StageSeen {
    std::string name;
    double time;
};

// Takes the first "time" after each stage marker, so the report has to write it after the name
// within the same entry. Without a later "time", std::stod would throw on the empty text.
std::vector<StageSeen> stagesOf(const std::string& json) {
    std::vector<StageSeen> out;
    const std::string marker = "{\"stage\": \"";
    for (size_t at = json.find(marker); at != std::string::npos; at = json.find(marker, at + 1)) {
        const size_t nameStart = at + marker.size();
        out.push_back({json.substr(nameStart, json.find('"', nameStart) - nameStart),
                       std::stod(valueAfter(json.substr(at), "time"))});
    }
    return out;
}

std::vector<std::string> namesOf(const std::vector<StageSeen>& stages) {
    std::vector<std::string> out;
    for (const StageSeen& s : stages) out.push_back(s.name);
    return out;
}

// Catches the hero the way a bigger crowd does: the end of the match, then the leader's removal.
class LeaderCatcher : public Behaviour<LeaderCatcher> {
public:
    double atSeconds = 0;
    void Update() override {
        // Update keeps being called after the catch, so done_ limits the message and the removal
        // to one time.
        if (world().time().time < atSeconds || done_) return;
        done_ = true;
        world().find(names::kMainSystem)->sendMessage(messages::kGameFinished);
        world().destroy(world().find(names::kHero));
    }

private:
    bool done_ = false;
};

// The runner on the small match scene of the match tests (a 20 s match, half time at 10 s).
class MatchRunnerTest : public MatchFixture {
protected:
    std::string play(const MatchOptions& options) {
        tally.inner = &analytics;
        world.services().analytics = &tally;
        store.setInt(profile::kGold, 1000);
        build(options);
        // Set after build, which puts the crowd in place; the gold stored above has to be there
        // before it.
        crowd().scoreAll = 1000;  // 250 gold at the end
        return playWholeMatch(world, tally);
    }
    EventTally tally;
};

TEST_F(MatchRunnerTest, WithoutAdsDeclinesTheCrowdRunsOutTheClockAndGoesToTheMenu) {
    const std::string json = play({});
    EXPECT_EQ(valueAfter(json, "end"), "\"timeout\"");
    const auto stages = stagesOf(json);
    EXPECT_EQ(namesOf(stages), (std::vector<std::string>{"first_half", "half_time_announcement", "half_time",
                                                         "crowd_offer", "second_half", "finished", "menu"}));
    ASSERT_EQ(stages.size(), 7u);
    EXPECT_NEAR(stages[1].time, 5, 0.05);
    EXPECT_NEAR(stages[2].time, 10, 0.05);
    EXPECT_NEAR(stages[5].time, 20, 0.05);  // the clock stood still through half time
    // The double is pressed here too, but without a video it pays nothing, and the menu button has
    // to follow. With a paying video, in the next test, the list ends at b_receivex2.
    EXPECT_NE(json.find("\"took\": [\"b_nocrowd\", \"b_receivex2\", \"b_toMainMenu\"]"), std::string::npos)
        << json;
    EXPECT_EQ(valueAfter(json, "place"), "\"1st\"");  // the only leader on the board
    EXPECT_EQ(valueAfter(json, "receiveGold"), "250");
    EXPECT_EQ(valueAfter(json, "gold"), "1250");  // no video, no double
    // level_start, level_finish, and the place report twice (by name, then with the standard two).
    EXPECT_EQ(valueAfter(json, "events"), "4");
    // The recorder behind the tally has seen the same four, so the tally passes on what it counts.
    EXPECT_EQ(static_cast<int>(analytics.events.size()), 4);
    EXPECT_EQ(world.activeScene(), "menu");
    EXPECT_EQ(store.getInt(profile::kNumLvlPlayer), 1);
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
}

TEST_F(MatchRunnerTest, TakesTheExtraTimeAndTheDoubleGoldWhenVideosPay) {
    const std::string json = play({.withAds = true, .adsReady = true, .adsPayOut = true});
    const auto stages = stagesOf(json);
    EXPECT_EQ(namesOf(stages), (std::vector<std::string>{"first_half", "half_time_announcement", "half_time",
                                                         "crowd_offer", "second_half", "extra_time_offer",
                                                         "extra_time", "finished", "menu"}));
    EXPECT_EQ(valueAfter(json, "end"), "\"timeout\"");
    EXPECT_NE(json.find("\"took\": [\"b_nocrowd\", \"b_getit\", \"b_receivex2\"]"), std::string::npos)
        << json;
    // 1000 at the start plus twice the 250 earned.
    EXPECT_EQ(valueAfter(json, "gold"), "1500");
    EXPECT_EQ(analytics.last("level_finish")->get("continue"), "1");
    EXPECT_EQ(fakeAds().count("ShowInterstitial half_time"), 1);
}

TEST_F(MatchRunnerTest, CaughtLeaderEndsTheRunEarlyWithADash) {
    tally.inner = &analytics;
    world.services().analytics = &tally;
    build();
    // Does not go through play(), because the catcher must be added between building the scene and
    // running the match. At 3 s it strikes before the announcement at 5 s, so first_half leads
    // straight to finished.
    world.find(names::kMainSystem)->add<LeaderCatcher>().atSeconds = 3;
    const std::string json = playWholeMatch(world, tally);
    EXPECT_EQ(valueAfter(json, "end"), "\"caught_by_bot\"");
    EXPECT_EQ(valueAfter(json, "place"), "\"-\"");
    EXPECT_EQ(namesOf(stagesOf(json)), (std::vector<std::string>{"first_half", "finished", "menu"}));
}

}  // namespace
}  // namespace hr::test
