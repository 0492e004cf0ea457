/*
 * Plays a short match through its stages on a small scene: a first half, a frozen half time with a
 * crowd offer, a second half, and sometimes extra time before the end screen. Tests run frames and
 * fake taps, then read back the stage, clock, time scale, scene objects, ad requests and profile.
 * The clock starts at 20 s and half time falls at 10 s. A finished video is reported through the
 * height of the main system object, 1 for extra time and 5 for doubled gold. Profile values have
 * to be stored before the scene is built, because the start reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "match/MainSystem.h"
#include "match/MatchFixture.h"

namespace hr::test {
namespace {

using match::kCrowdOffer;
using match::kPauseScreen;

// ---------------------------------------------------------------- clock

TEST(MainSystemClock, ShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59.999 still shows 0:59, and 65.4 gives one minute and a
    // padded 05. A time just below zero, as left by the last frame of a period, shows as 0:00
    // without a minus sign.
    for (const Case& c : {Case{65.4f, "1:05"}, Case{9.99f, "0:09"}, Case{0, "0:00"}, Case{-0.01f, "0:00"},
                          Case{120, "2:00"}, Case{59.999f, "0:59"}, Case{60, "1:00"}, Case{610, "10:10"}})
        EXPECT_EQ(MainSystem::clockText(c.seconds), c.text) << c.seconds;
}

// The match-flow tests on the small match scene.
class MainSystemTest : public MatchFixture {};

TEST_F(MainSystemTest, ClockLabelCountsDownAndStopsDuringHalfTime) {
    build();
    frames(61);  // a little over one second
    // 61 frames take about 1.02 s off the 20 s, and the 18.98 s left are cut to 18.
    EXPECT_EQ(textOf(match::kTimerLabel), "0:18");
    ASSERT_TRUE(runUntil([&] { return exists(kPauseScreen); }));
    // The pause opens on the frame that takes the clock just under 10 s, hence 0:09 below.
    // Comparing for exact equality after 120 frames shows that a frozen frame takes off nothing at
    // all.
    const float frozen = system().gameTimer;
    frames(120);
    EXPECT_EQ(system().gameTimer, frozen);
    EXPECT_EQ(textOf(match::kTimerLabel), "0:09");
}

// ---------------------------------------------------------------- scene start

TEST(MainSystemStart, CountsMatchesAndFirstGamesInTheProfile) {
    struct Case {
        int32_t firstGameBefore, firstGameAfter;
    };
    // The count goes up only while it is below 4. A stored 9 stays 9, so the limit stops the
    // counting but does not pull a larger value down.
    for (const Case& c : {Case{0, 1}, Case{3, 4}, Case{4, 4}, Case{9, 9}}) {
        MatchScene scene;
        scene.store.setInt(profile::kNumLvlPlayer, 6);
        scene.store.setInt(profile::kFirstGame, c.firstGameBefore);
        scene.build();
        EXPECT_EQ(scene.store.getInt(profile::kNumLvlPlayer), 7);
        EXPECT_EQ(scene.store.getInt(profile::kFirstGame), c.firstGameAfter) << c.firstGameBefore;
        // The component keeps the count from before the raise, so the first match ever runs with 0
        // although the profile already says 1.
        EXPECT_EQ(scene.system().firstGame, c.firstGameBefore);
    }
}

TEST_F(MainSystemTest, StartHidesTheExtraTimeBackdropAndAsksForTheBanner) {
    build({.withAds = true});
    // The backdrop is hidden by its height, not by being removed, so it can still be found by name
    // and brought down later.
    EXPECT_GT(world.find(match::kExtraTimeBackdrop)->position().y, 9000.0f);
    EXPECT_EQ(fakeAds().requests, std::vector<std::string>{"ShowBanner"});
    EXPECT_EQ(system().halfTime, 10.0f);
    EXPECT_EQ(system().timer, 1.0f);
}

TEST_F(MainSystemTest, FirstTapStartsTheLeaderAndDismissesTheTutorial) {
    build();
    frames(30);
    EXPECT_FALSE(crowd().StartedGame);
    tapEmpty();
    EXPECT_TRUE(crowd().StartedGame);
    EXPECT_EQ(system().tutorBool, 1);
    // This check and the one 15 frames later bracket the delay: the tutorial is still there after
    // 80 frames and gone after 95, about 1.58 s.
    frames(80);  // 1.33 s after the tap
    EXPECT_TRUE(exists(match::kTutorial));
    frames(15);
    EXPECT_FALSE(exists(match::kTutorial));
}

TEST_F(MainSystemTest, TutorialStaysWhenTheLeaderIsAlreadyGone) {
    build();
    world.destroy(hero);
    frame();
    tapEmpty();
    // With no leader to start, the tap must leave the flag at 0. The 120 frames after it are well
    // past the 95 within which a dismissed tutorial is gone.
    EXPECT_EQ(system().tutorBool, 0);
    frames(120);
    EXPECT_TRUE(exists(match::kTutorial));
}

// ---------------------------------------------------------------- half time

TEST_F(MainSystemTest, HalfTimeAnnouncesThenFreezesThenOffersTheCrowd) {
    build({.withAds = true});
    // The announcement comes 5 s ahead of half time, on the frame that takes the clock below 15 s.
    ASSERT_TRUE(runUntil([&] { return exists(match::kAnnouncement); }));
    EXPECT_LT(system().gameTimer, 15.0f);
    EXPECT_EQ(system().ht, 1);
    // With half time at 10 s left the countdown shows the seconds part of the remaining time.
    EXPECT_EQ(textOf(match::kHalfTimeCountdown), "14 sec");
    frames(120);
    EXPECT_EQ(textOf(match::kHalfTimeCountdown), "12 sec");

    ASSERT_TRUE(runUntil([&] { return exists(kPauseScreen); }));
    frame();
    EXPECT_FALSE(exists(match::kAnnouncement));
    EXPECT_EQ(system().ht, 2);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(exists(kCrowdOffer));

    // The freeze waits for this tap before it shows the offer. ht2 follows the offer, 1 while it
    // is open and 2 once it is answered, whereas stepGame stays at the first half until the
    // answer.
    tapEmpty();
    EXPECT_TRUE(exists(kCrowdOffer));
    EXPECT_TRUE(exists(kPauseScreen));  // stays under the offer
    EXPECT_EQ(system().ht2, 1);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(system().stepGame, MainSystem::kFirstHalf);

    tap(match::kNoCrowdButton);
    EXPECT_EQ(system().stepGame, MainSystem::kSecondHalf);
    EXPECT_EQ(system().timer, MainSystem::kOfferPending);
    EXPECT_EQ(system().ht2, 2);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(exists(kCrowdOffer));
    EXPECT_FALSE(exists(kPauseScreen));
    // Turning the crowd down costs the player an interstitial. The crowd video test expects none,
    // since a rewarded video was watched there.
    EXPECT_EQ(fakeAds().count("ShowInterstitial half_time"), 1);
    const float left = system().gameTimer;
    frames(60);
    EXPECT_LT(system().gameTimer, left - 0.9f);
}

TEST_F(MainSystemTest, CrowdVideoAddsTwentyPetsAndStartsTheSecondHalf) {
    build({.withAds = true});
    crowd().countPet = 7;
    tapEmpty();
    ASSERT_TRUE(runUntil([&] { return exists(kPauseScreen); }));
    tapEmpty();
    tap(match::kCrowdButton);
    EXPECT_EQ(fakeAds().count("ShowRewarded 5"), 1);
    // Until the video reports back the offer stays with both buttons and the field frozen.
    frames(30);
    EXPECT_TRUE(exists(match::kCrowdButton));
    EXPECT_TRUE(exists(match::kNoCrowdButton));
    EXPECT_EQ(timeScale(), 0.0f);

    // The call stands in for the video's report. The 20 pets are added to the 7 already there, and
    // the raised CreateMinionUpd flag goes with the new count.
    system().GetRewardCrowd();
    EXPECT_EQ(crowd().countPet, 27);
    EXPECT_TRUE(crowd().CreateMinionUpd);
    EXPECT_EQ(system().stepGame, MainSystem::kSecondHalf);
    EXPECT_EQ(timeScale(), 1.0f);
    frame();
    EXPECT_FALSE(exists(kCrowdOffer));
    EXPECT_EQ(fakeAds().count("ShowInterstitial half_time"), 0);
}

TEST_F(MainSystemTest, NoCrowdButtonDoesNothingBeforeTheOfferIsOpen) {
    build({.withAds = true});
    // A stray button of that name while the offer is not open.
    GameObject& stray = world.create(std::string(match::kNoCrowdButton), world.find(names::kGui));
    stray.setTag(std::string(tags::kButton));
    stray.setLayer(layers::kUi);
    stray.setLocalPosition({0, 0, 8});
    stray.add<BoxCollider>().size = {2, 1, 0.2f};
    tap(match::kNoCrowdButton);
    // The button is matched by name, so the handler has to check for itself that the offer is
    // open. Without that check this tap would start the second half straight from the first.
    EXPECT_EQ(system().stepGame, MainSystem::kFirstHalf);
    EXPECT_EQ(system().ht2, 0);
    EXPECT_EQ(system().timer, 1.0f);
    EXPECT_EQ(fakeAds().count("ShowInterstitial half_time"), 0);
    // One sound played shows that the tap did register, so the unchanged state is not down to a
    // missed button.
    EXPECT_EQ(world.find(names::kMainSystem)->get<AudioSource>()->playCount(), 1);
}

// ---------------------------------------------------------------- end of the second half

TEST_F(MainSystemTest, WithoutAdsTheExtraTimeOfferIsWithdrawnInTheSameFrame) {
    build();
    playToSecondHalf();
    runToEndOfSecondHalf();
    // The stage is finished as soon as the period runs out, with no wait for an offer nobody could
    // accept. The offer's objects are looked up one frame later.
    EXPECT_EQ(system().stepGame, MainSystem::kFinished);
    EXPECT_EQ(system().timer, MainSystem::kOfferClosed);
    EXPECT_TRUE(exists(names::kEndLevel));
    EXPECT_EQ(timeScale(), 0.0f);
    frame();
    EXPECT_FALSE(exists(match::kExtraTimeOffer));
    EXPECT_FALSE(exists(match::kExtraTimeBackdrop));
    EXPECT_GT(world.find(match::kTimerLabel)->position().y, 900.0f);
}

TEST_F(MainSystemTest, NoVideoReadyWithdrawsTheOfferAndAsksForNothing) {
    build({.withAds = true, .adsReady = false});
    playToSecondHalf();
    runToEndOfSecondHalf();
    EXPECT_EQ(system().stepGame, MainSystem::kFinished);
    EXPECT_TRUE(exists(names::kEndLevel));
    // The whole request list is searched, since a rewarded video of any number would be wrong
    // here.
    for (const std::string& r : fakeAds().requests) EXPECT_EQ(r.find("ShowRewarded"), std::string::npos) << r;
}

TEST_F(MainSystemTest, ReadyVideoOffersExtraTimeWithAnEmptyingCircle) {
    build({.withAds = true, .adsReady = true});
    playToSecondHalf();
    // Read before the period runs out, while the backdrop is still parked high up, so that the
    // full drop of 9999 can be measured.
    const float backdropY = world.find(match::kExtraTimeBackdrop)->position().y;
    runToEndOfSecondHalf();
    ASSERT_TRUE(exists(match::kExtraTimeOffer));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_NEAR(world.find(match::kExtraTimeBackdrop)->position().y, backdropY - 9999.0f, 0.01f);
    EXPECT_EQ(world.find(match::kExtraTimeOffer)->parent(), world.find(names::kGui));
    auto fill = [&] { return world.find(match::kOfferCircle)->get<Image>()->fillAmount; };
    frames(5);
    EXPECT_EQ(fill(), 1.0f);  // full for the first 0.113 s
    frames(150);              // 2.5 s of real time with the field frozen
    // 155 frames make about 2.58 s, of which 2.47 s come after the full phase. Losing 0.49 in that
    // time means the circle empties by about 0.2 a second.
    EXPECT_NEAR(fill(), 0.51f, 0.02f);
    EXPECT_EQ(system().stepGame, MainSystem::kSecondHalf);
    // The 200 further frames allow the offer about 5.9 s in all to run out and end the match
    // unanswered.
    ASSERT_TRUE(runUntil([&] { return system().stepGame == MainSystem::kFinished; }, 200));
    EXPECT_TRUE(exists(names::kEndLevel));
    EXPECT_EQ(system().continues, 0);
}

TEST_F(MainSystemTest, ExtraTimeVideoRestartsTheClockThenEndsWithoutAnotherOffer) {
    build({.withAds = true, .adsReady = true});
    playToSecondHalf();
    runToEndOfSecondHalf();
    frames(30);
    tap(match::kGetItButton);
    EXPECT_GT(system().timer, MainSystem::kOfferClosed - 1);  // stopped; only real time still ticks off it
    EXPECT_EQ(world.find(match::kOfferCircle)->get<Image>()->fillAmount, 1.0f);
    EXPECT_EQ(fakeAds().count("ShowRewarded 1"), 1);
    // These 10 s are longer than an untouched offer lasts, so a match still in its second half
    // proves that the tap stopped the countdown.
    frames(600);  // the video plays; the offer waits, stopped at full
    EXPECT_EQ(system().stepGame, MainSystem::kSecondHalf);

    world.find(names::kMainSystem)->setPosition({0, 1, 0});  // the ads controller's report
    frame();
    EXPECT_EQ(system().stepGame, MainSystem::kExtraTime);
    EXPECT_EQ(system().continues, 1);
    // Extra time is as long as half time is from the end, 10 s, and the frame that grants it takes
    // nothing off yet.
    EXPECT_EQ(system().gameTimer, system().halfTime);
    EXPECT_EQ(timeScale(), 1.0f);
    // Handling the report moves the object to height -1, so the next frame does not find height 1
    // again and grant a second extra time.
    EXPECT_EQ(world.find(names::kMainSystem)->position(), (Vec3{0, -1, 0}));
    frame();
    EXPECT_FALSE(exists(match::kExtraTimeOffer));
    EXPECT_GT(world.find(match::kExtraTimeBackdrop)->position().y, 9000.0f);

    ASSERT_TRUE(runUntil([&] { return system().stepGame == MainSystem::kFinished; }));
    // The match ends on the first frame that takes the clock below zero, so the overshoot has to
    // stay small. 0.05 s is the length of three frames.
    EXPECT_LT(system().gameTimer, 0.0f);
    EXPECT_GT(system().gameTimer, -0.05f);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(exists(names::kEndLevel));
    EXPECT_EQ(fakeAds().count("ShowRewarded 1"), 1);
}

TEST_F(MainSystemTest, NoThanksEndsTheMatchAtOnce) {
    build({.withAds = true, .adsReady = true});
    playToSecondHalf();
    runToEndOfSecondHalf();
    frames(10);
    tap(match::kNoThanksButton);
    EXPECT_EQ(system().stepGame, MainSystem::kFinished);
    EXPECT_TRUE(exists(names::kEndLevel));
    EXPECT_FALSE(exists(match::kExtraTimeOffer));
}

// ---------------------------------------------------------------- the end and the gold

TEST(MainSystemFinish, PaysAQuarterOfTheScoreAndRaisesTheBestCrowdOnlyUpward) {
    struct Case {
        int scoreAll;
        int32_t goldBefore, goldAfter;
        int countPet;
        int32_t maxPetBefore, maxPetAfter;
    };
    const int32_t top = std::numeric_limits<int32_t>::max();
    // The quarter is a whole division: 1003 pays 250, so 100 becomes 350, and a score of 3 pays
    // nothing. With only 10 left below the maximum, a payment of 250 stops at the maximum. The
    // best crowd rises from 11 to 12, but 3 pets do not lower a best of 40.
    for (const Case& c : {Case{1003, 100, 350, 12, 11, 12}, Case{3, 100, 100, 12, 12, 12},
                          Case{1000, top - 10, top, 3, 40, 40}, Case{400, top, top, 0, 0, 0}}) {
        MatchScene scene;
        scene.store.setInt(profile::kGold, c.goldBefore);
        scene.store.setInt(profile::kMaxPet, c.maxPetBefore);
        scene.build();
        scene.crowd().scoreAll = c.scoreAll;
        scene.crowd().countPet = c.countPet;
        // The finish is sent as a message by name, the way other objects report it, so the
        // handler's registration is covered too.
        scene.world.find(names::kMainSystem)->sendMessage(messages::kGameFinished);
        EXPECT_EQ(scene.store.getInt(profile::kGold), c.goldAfter) << c.scoreAll;
        EXPECT_EQ(scene.store.getInt(profile::kMaxPet), c.maxPetAfter) << c.countPet;
        EXPECT_EQ(scene.system().receiveGold, c.scoreAll / 4);
        EXPECT_EQ(scene.textOf(match::kYourCoins), std::to_string(c.scoreAll / 4));
    }
}

TEST_F(MainSystemTest, DoubleRewardPaysAgainShowsTwiceAndReturnsToTheMenu) {
    store.setInt(profile::kGold, 1000);
    build({.withAds = true});
    crowd().scoreAll = 1003;
    system().GameFinished();
    frame();
    tap(match::kDoubleGoldButton);
    EXPECT_EQ(fakeAds().count("ShowRewarded 2"), 1);
    // Tapping for the video stops the timer but pays nothing yet: the gold still holds 1000 plus
    // the first 250. The second 250 arrives only with the report below.
    EXPECT_EQ(system().timer, MainSystem::kOfferClosed);
    EXPECT_EQ(store.getInt(profile::kGold), 1250);

    world.find(names::kMainSystem)->setPosition({0, 5, 0});  // the ads controller's report
    world.tick(kDt);
    EXPECT_EQ(store.getInt(profile::kGold), 1500);
    EXPECT_EQ(world.activeScene(), "menu");
}

TEST_F(MainSystemTest, DoubleRewardNeverWrapsTheGold) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    store.setInt(profile::kGold, top - 300);
    build();
    crowd().scoreAll = 2000;  // 500 gold
    system().GameFinished();
    EXPECT_EQ(store.getInt(profile::kGold), top);
    EXPECT_EQ(textOf(match::kYourCoins), "500");
    // The label doubles to 1000 although the profile is already full, because the amount shown is
    // kept apart from the amount that still fits.
    system().Reward2x();
    EXPECT_EQ(store.getInt(profile::kGold), top);
    EXPECT_EQ(textOf(match::kYourCoins), "1000");
}

TEST_F(MainSystemTest, HeightFiveRunsTheDoubleRewardAtAnyStage) {
    store.setInt(profile::kGold, 40);
    build();
    frames(10);
    ASSERT_EQ(system().stepGame, MainSystem::kFirstHalf);
    // Unlike height 1, height 5 is not tied to a stage. Here the match has not ended, so the
    // reward to repeat is 0 and the 40 gold stay as they are.
    world.find(names::kMainSystem)->setPosition({0, 5, 0});
    frame();
    EXPECT_EQ(world.activeScene(), "menu");
    EXPECT_EQ(store.getInt(profile::kGold), 40);  // nothing earned yet, nothing doubled
}

TEST_F(MainSystemTest, HeightOneIsIgnoredUntilAPeriodHasRunOut) {
    build({.withAds = true, .adsReady = true});
    tapEmpty();
    world.find(names::kMainSystem)->setPosition({0, 1, 0});
    frames(30);
    EXPECT_EQ(system().stepGame, MainSystem::kFirstHalf);
    EXPECT_EQ(system().continues, 0);
    // The height is left at 1 instead of being reset, which shows that the report was not taken up
    // at all.
    EXPECT_EQ(world.find(names::kMainSystem)->position().y, 1.0f);
}

TEST_F(MainSystemTest, CaughtInTheFirstHalfEndsTheMatchWithoutHalfTime) {
    build();
    tapEmpty();
    frames(60);
    world.find(names::kMainSystem)->sendMessage(messages::kGameFinished);
    EXPECT_EQ(system().stepGame, MainSystem::kFinished);
    EXPECT_EQ(timeScale(), 1.0f);  // the field goes on behind the end screen
    // With the second before it this makes 16 s of play, so the clock passes both 15 s, where the
    // announcement would come, and 10 s, where the freeze would. A finished match must skip both.
    frames(60 * 15);
    EXPECT_FALSE(exists(match::kAnnouncement));
    EXPECT_FALSE(exists(kPauseScreen));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_LT(system().gameTimer, 5.0f);  // the clock keeps running, out of sight
    EXPECT_GT(world.find(match::kTimerLabel)->position().y, 900.0f);
}

TEST_F(MainSystemTest, MenuButtonRestoresTimeAndLoadsTheMenu) {
    build({.withAds = true});
    playToSecondHalf();
    runToEndOfSecondHalf();
    ASSERT_EQ(timeScale(), 0.0f);
    frames(30);  // the end screen pops in
    // The pointer is set by hand and held for a single frame, so the checks see what the press
    // alone does.
    pointerAt = screenPointOf(match::kMenuButton);
    pointerHeld = true;
    frame();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(world.activeScene(), "menu");
    EXPECT_EQ(fakeAds().count("ShowInterstitial to_main_menu"), 1);
}

TEST_F(MainSystemTest, WithoutAdsEveryRequestIsSkippedAndTheMatchEndsNormally) {
    store.setInt(profile::kGold, 10);
    build();
    crowd().scoreAll = 800;
    playToSecondHalf();
    runToEndOfSecondHalf();
    // The end already paid 200 for the score of 800, which with the 10 stored makes 210. The scene
    // also stays on the match until the menu button is tapped.
    tap(match::kDoubleGoldButton);  // no controller, no video: nothing more is paid
    frames(30);
    EXPECT_EQ(store.getInt(profile::kGold), 210);
    EXPECT_EQ(world.activeScene(), "game");
    tap(match::kMenuButton);
    EXPECT_EQ(world.activeScene(), "menu");
    EXPECT_EQ(timeScale(), 1.0f);
}

// ---------------------------------------------------------------- analytics

using Params = std::vector<std::pair<std::string, std::string>>;

// The first two parameters differ by device and moment, so they are cut off to let the rest be
// compared as a whole. An event with fewer than two parameters must not be passed in.
Params ownParameters(const MatchEventLog::Event& e) {
    return Params(e.parameters.begin() + 2, e.parameters.end());  // after the device id and time stamp
}

TEST_F(MainSystemTest, ReportsTheStartWithTheRaisedMatchCount) {
    store.setInt(profile::kNumLvlPlayer, 41);
    build();
    const auto* start = analytics.last("level_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parameters[0].first, "deviceUniqueIdentifier");
    EXPECT_EQ(start->parameters[1].first, "timeStamp");
    EXPECT_EQ(ownParameters(*start), (Params{{"level_number", "1"},
                                             {"level_name", "stage_1"},
                                             {"level_count", "42"},
                                             {"level_diff", "easy"},
                                             {"level_loop", "1"},
                                             {"level_random", "0"},
                                             {"level_type", "normal"}}));
}

TEST_F(MainSystemTest, ReportsTheFinishWithPlayTimeProgressAndContinue) {
    struct Case {
        float playSeconds;
        int continued;
        const char* time;
        const char* progress;
    };
    // Progress is the play time as a percentage of 120 s, cut to a whole number and not capped at
    // 100: 150.7 s gives 125, and 119.9 s gives 99. The time is cut the same way, so 119.9 is
    // reported as 119.
    for (const Case& c : {Case{150.7f, 1, "150", "125"}, Case{119.9f, 0, "119", "99"},
                          Case{120, 0, "120", "100"}, Case{0.4f, 0, "0", "0"}}) {
        MatchScene scene;
        scene.store.setInt(profile::kNumLvlPlayer, 2);
        scene.build();
        scene.system().timerMetrica = c.playSeconds;
        scene.system().continues = c.continued;
        // Play time and continues are set just before the finish, because the report is built from
        // their values at that moment.
        scene.world.find(names::kMainSystem)->sendMessage(messages::kGameFinished);
        const auto* finish = scene.analytics.last("level_finish");
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(ownParameters(*finish), (Params{{"level_number", "1"},
                                                  {"level_name", "stage_1"},
                                                  {"level_count", "3"},
                                                  {"level_diff", "easy"},
                                                  {"level_loop", "1"},
                                                  {"level_random", "0"},
                                                  {"level_type", "normal"},
                                                  {"result", "win"},
                                                  {"time", c.time},
                                                  {"progress", c.progress},
                                                  {"continue", std::to_string(c.continued)}}))
            << c.playSeconds;
    }
}

TEST_F(MainSystemTest, PlayTimeCountsOnlyUnfrozenTime) {
    build();
    playToSecondHalf();
    runToEndOfSecondHalf();
    // 20 s of match plus the one frame the half-time tap lets run.
    EXPECT_NEAR(system().timerMetrica, 20.0f, 0.05f);
    EXPECT_EQ(analytics.last("level_finish")->get("time"), "20");
}

// ---------------------------------------------------------------- boosts

TEST_F(MainSystemTest, BoostsDropFirstFrameThenEveryThreeToFiveSecondsNearASpawnPoint) {
    build();
    frame();
    EXPECT_EQ(boostCount(), 1);
    std::vector<double> dropTimes{world.time().time};
    int seen = 1;
    // The loop ends at 9.5 s so that it stays ahead of half time at 10 s, when the frozen field
    // would stretch the gap between two drops.
    while (world.time().time < 9.5) {
        frame();
        if (boostCount() > seen) {
            seen = boostCount();
            dropTimes.push_back(world.time().time);
        }
    }
    ASSERT_GE(dropTimes.size(), 2u);
    for (size_t i = 1; i < dropTimes.size(); ++i) {
        const double gap = dropTimes[i] - dropTimes[i - 1];
        EXPECT_GE(gap, 3.0 - 1e-3);
        // A drop can only happen on a frame, so it may come up to one frame, about 0.017 s, after
        // its time is due.
        EXPECT_LE(gap, 5.0 + 0.02);
    }
    world.forEachObject([&](const GameObject& o) {
        if (o.name() != "SpeedBoost(Clone)") return;
        const Vec3 p = o.position();
        EXPECT_EQ(p.y, 0.5f);
        EXPECT_LE(std::fabs(p.z - 30.0f), 2.21f + 1e-4f);
        // The spawn points stand in a row along x. Rounding the distance from the first one to
        // whole spacings gives the point closest to the boost, from which its sideways offset is
        // measured.
        const float nearest = std::round((p.x - kFirstPointX) / kPointSpacing) * kPointSpacing + kFirstPointX;
        EXPECT_LE(std::fabs(p.x - nearest), 2.21f + 1e-4f) << p.x;
    });
}

TEST_F(MainSystemTest, NoBoostsDropWhileTheFieldIsFrozen) {
    build();
    ASSERT_TRUE(runUntil([&] { return exists(kPauseScreen); }));
    frame();
    const int before = boostCount();
    // 8 s of frames is longer than the largest gap of 5 s, so at least one boost would have
    // dropped if its clock had kept running.
    frames(60 * 8);
    EXPECT_EQ(boostCount(), before);
}

}  // namespace
}  // namespace hr::test
