// The ads controller with the local ads network in test mode: rewards paid end to end in the
// shipped match scene, the banner, the interstitial gate, one controller across scene loads,
// game time standing still under a full-screen ad, and notifications in any order paying once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "arena/Controll.h"
#include "backends/local/LocalAdNetwork.h"
#include "match/MainSystem.h"
#include "match/MatchNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "scenes/AdsObject.h"
#include "services/ads_go.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"
#include "support/ShippedWorld.h"

namespace hr::test {
namespace {

LocalAdSettings testNetwork() {
    LocalAdSettings s;
    s.loadSeconds = 0.1f;
    s.videoSeconds = 1.0f;
    s.interstitialSeconds = 0.5f;
    s.autoCloseSeconds = 1.2f;  // the viewer watches to the end, then closes
    return s;
}

// The network outlives the world, whose controller is subscribed to it.
struct AdsWorld {
    explicit AdsWorld(LocalAdSettings settings = testNetwork()) : network(settings) {
        Services& services = game.world.services();
        services.ads = &network;
        services.adScreen = &network;
        services.framePumps.push_back([this] { network.pump(game.world.time().unscaledDeltaTime); });
    }
    LocalAdNetwork network;
    ShippedWorld game;
    World& world = game.world;

    ads_go& controller() { return *world.find(names::kAds)->get<ads_go>(); }
    void frames(int n) { game.driver.runFrames(uint64_t(n)); }
    bool runUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        return game.driver.runUntil(done, uint64_t(maxFrames));
    }
};

// ---------------------------------------------------------------- the shipped match scene

class AdsControllerMatchTest : public ::testing::Test, public AdsWorld {
protected:
    AdsControllerMatchTest() : AdsWorld(testNetwork()) {}

    // "ADS" made the way the first scene makes it, then the match, shortened to 6 s.
    void startMatch() {
        // A profile the menu has started: the return to the menu then keeps its gold.
        game.store.setInt(profile::kFirstStart, 1);
        addAdsObject(world);
        game.load(names::kSceneGame);
        system().gameTimer = 6;
        system().halfTime = 3;
        tapAt({270, 150});  // the first tap starts the hero
    }
    MainSystem& system() { return *world.find(names::kMainSystem)->get<MainSystem>(); }
    Controll& hero() { return *world.find(names::kHero)->get<Controll>(); }

    Vec2 pointOf(std::string_view name) {
        Camera* camera = world.render().mainCamera();
        Vec3 p = camera->worldToScreenPoint(world.find(name)->position());
        return {p.x, p.y};
    }
    void tapAt(Vec2 at) {
        game.tap(at);
        frames(2);
    }
    void tap(std::string_view button) {
        ASSERT_TRUE(world.find(button)) << button;
        tapAt(pointOf(button));
    }
    void playToCrowdOffer() {
        ASSERT_TRUE(runUntil([&] { return system().ht == 2; }));
        frames(2);
        tapAt({270, 150});
        ASSERT_EQ(system().ht2, 1) << "the tap on the pause screen opens the offer";
    }
    void playToExtraTimeOffer() {
        playToCrowdOffer();
        tap(match::kNoCrowdButton);
        ASSERT_TRUE(runUntil([&] { return bool(world.find(match::kExtraTimeOffer)); }));
        ASSERT_NE(system().timer, MainSystem::kOfferWithdrawn) << "a video was ready";
        frames(20);  // the offer pops in before the thumb taps it
    }
    // Runs until the full-screen ad has come and gone.
    void watchVideo() {
        ASSERT_TRUE(runUntil([&] { return network.coversGame(); }, 30));
        ASSERT_TRUE(runUntil([&] { return !network.coversGame(); }, 600));
        frames(3);
    }
    int heroPetsOnField() {
        int n = 0;
        world.forEachObject([&](GameObject& o) {
            // The next pet of the pool waits out of sight high above the field.
            const bool onField = o.position().y < 10;
            n += onField && o.activeInHierarchy() && o.name() == std::string(names::kHero) + "Minion" ? 1 : 0;
        });
        return n;
    }
};

TEST_F(AdsControllerMatchTest, TheMatchShowsTheBannerLoadedAtStartUp) {
    startMatch();
    frames(20);
    EXPECT_EQ(network.counts().bannerLoads, 1);
    EXPECT_GE(network.counts().bannerDisplays, 1) << "the match asks for the banner";
    EXPECT_TRUE(network.bannerShown());
    controller().HideBanner();
    EXPECT_FALSE(network.bannerShown());
    EXPECT_TRUE(network.view().bannerShown == false);
}

TEST_F(AdsControllerMatchTest, ExtraTimeVideoAddsTheTimeOnceAndGameTimeStandsStillWhileItShows) {
    startMatch();
    playToExtraTimeOffer();
    const float halfTime = system().halfTime;
    tap(match::kGetItButton);
    ASSERT_TRUE(runUntil([&] { return network.coversGame(); }, 30));
    const double gameTime = world.time().time, realTime = world.time().unscaledTime;
    const uint64_t frameCount = world.time().frameCount;
    const float offerTimer = system().timer;
    frames(30);  // half a second under the video
    EXPECT_TRUE(network.coversGame());
    EXPECT_EQ(world.time().time, gameTime) << "no game time passes under a full-screen ad";
    EXPECT_EQ(world.time().unscaledTime, realTime) << "not even unscaled time: the app is paused";
    EXPECT_EQ(world.time().frameCount, frameCount) << "no game frame runs";
    EXPECT_EQ(system().timer, offerTimer);

    ASSERT_TRUE(runUntil([&] { return !network.coversGame(); }, 600));
    frames(3);
    EXPECT_EQ(system().stepGame, MainSystem::kExtraTime);
    EXPECT_EQ(system().continues, 1);
    EXPECT_NEAR(system().gameTimer, halfTime, 0.1f);
    EXPECT_EQ(controller().paramReward, 0);
    EXPECT_EQ(network.counts().videosRewarded, 1);
    // Extra time runs out and the match finishes; nothing pays a second time.
    ASSERT_TRUE(runUntil([&] { return system().stepGame == MainSystem::kFinished; }));
    EXPECT_EQ(system().continues, 1);
}

class AdsControllerOrderTest : public AdsControllerMatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdsControllerOrderTest, DoubleGoldPaysTheMatchGoldOnceMore) {
    network.settings().rewardBeforeClose = GetParam();
    game.store.setInt(profile::kGold, 100);
    startMatch();
    frames(10);
    hero().scoreAll = 1003;
    system().GameFinished();
    EXPECT_EQ(game.store.getInt(profile::kGold), 350) << "a quarter of 1003";
    frames(40);  // the end screen settles
    tap(match::kDoubleGoldButton);
    watchVideo();
    frames(30);
    EXPECT_EQ(game.store.getInt(profile::kGold), 600) << "the 250 paid once more, once";
    EXPECT_EQ(network.counts().videosRewarded, 1);
    EXPECT_EQ(controller().paramReward, 0);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, AdsControllerOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "GrantedThenClosed" : "ClosedThenGranted";
                         });

TEST_F(AdsControllerMatchTest, HalfTimeCrowdVideoStartsTheSecondHalfWithTwentyMorePets) {
    startMatch();
    playToCrowdOffer();
    frames(30);  // the starting pets are all out
    const int countBefore = hero().countPet, petsBefore = heroPetsOnField();
    tap(match::kCrowdButton);
    watchVideo();
    EXPECT_EQ(system().stepGame, MainSystem::kSecondHalf);
    EXPECT_EQ(system().ht2, 2);
    EXPECT_FALSE(world.find(match::kCrowdOffer));
    EXPECT_EQ(hero().countPet, countBefore + 20);
    frames(40);  // the pets come out one per frame
    EXPECT_EQ(heroPetsOnField(), petsBefore + 20) << "exactly the promised pets";
    EXPECT_EQ(heroPetsOnField(), hero().countPet);
}

TEST_F(AdsControllerMatchTest, AVideoClosedBeforeItsEndPaysNothingAndKeepsItsCode) {
    network.settings().autoCloseSeconds = 0.4f;  // before the 1 s video ends
    startMatch();
    playToExtraTimeOffer();
    tap(match::kGetItButton);
    watchVideo();
    frames(30);
    EXPECT_EQ(system().stepGame, MainSystem::kSecondHalf) << "no extra time";
    EXPECT_GT(system().timer, MainSystem::kOfferSeconds) << "the offer stays, its countdown stopped at full";
    EXPECT_TRUE(world.find(match::kExtraTimeOffer));
    EXPECT_EQ(controller().paramReward, ads::kVideoExtraTime);
    EXPECT_EQ(network.counts().videosRewarded, 0);
}

TEST_F(AdsControllerMatchTest, NoVideoReadyWithdrawsTheExtraTimeOffer) {
    network.settings().fillRate = 0;
    startMatch();
    playToCrowdOffer();
    tap(match::kNoCrowdButton);
    ASSERT_TRUE(runUntil([&] { return system().stepGame == MainSystem::kFinished; }));
    EXPECT_EQ(system().continues, 0);
    EXPECT_EQ(network.counts().videoShows, 0);
}

// ---------------------------------------------------------------- one controller for the run

TEST_F(AdsControllerMatchTest, OneControllerServesEveryScene) {
    startMatch();
    frames(30);
    ObjectRef first = world.find(names::kAds);
    const float timerBefore = controller().gameTimer;
    const auto countsBefore = network.counts();
    EXPECT_EQ(network.notifications().handlerCount(), 15u);

    world.loadScene(names::kSceneGame);
    frames(1);
    EXPECT_EQ(world.find(names::kAds), first) << "it survives the load";

    // The scene that held it entered again brings a copy; it has a scene to load on its first frame.
    addAdsObject(world);
    int gameBuilds = 0;
    world.registerScene("probe", [&](World&) { ++gameBuilds; });
    world.find(ads_go::kDuplicateName)->get<ads_go>()->redirectToScene = "probe";
    frames(2);
    EXPECT_EQ(gameBuilds, 0) << "the copy loads no scene";
    EXPECT_EQ(world.find(names::kAds), first);
    EXPECT_FALSE(world.find(ads_go::kDuplicateName)) << "the copy is gone after its first frame";
    EXPECT_EQ(network.notifications().handlerCount(), 15u) << "the copy left no handler";
    EXPECT_EQ(network.counts().videoLoads, countsBefore.videoLoads) << "the copy asked for nothing";
    EXPECT_EQ(network.counts().interstitialLoads, countsBefore.interstitialLoads);
    EXPECT_EQ(network.counts().bannerLoads, countsBefore.bannerLoads);
    EXPECT_GT(first->get<ads_go>()->gameTimer, timerBefore) << "the first keeps its clock";
    EXPECT_EQ(first->get<ads_go>()->loads, 1);
}

TEST(AdsControllerRedirectTest, ARedirectSceneLoadsOnceOnTheFirstFrame) {
    AdsWorld run;
    int loadsOfMenu = 0;
    run.world.registerScene("menu", [&](World&) { ++loadsOfMenu; });
    run.world.buildBatch([&] { addAdsObject(run.world).get<ads_go>()->redirectToScene = "menu"; });
    EXPECT_EQ(loadsOfMenu, 0);
    run.frames(1);
    EXPECT_EQ(loadsOfMenu, 1);
    run.frames(10);
    EXPECT_EQ(loadsOfMenu, 1);
}

// ---------------------------------------------------------------- the controller alone

// The objects the menu payouts touch, with a probe that counts what "GUI" receives.
class GuiProbe : public Behaviour<GuiProbe> {
public:
    int gold = 0, goldMessages = 0, effects = 0;
    static void messages(MessageTable<GuiProbe>& t) {
        t.on("SetGold", &GuiProbe::SetGold);
        t.on("GoldEffect", &GuiProbe::GoldEffect);
    }
    void SetGold(int amount) {
        gold += amount;
        ++goldMessages;
    }
    void GoldEffect() { ++effects; }
};

class AdsControllerTest : public ::testing::Test, public AdsWorld {
protected:
    AdsControllerTest() {
        world.registerScene("menu", [this](World& w) {
            gui = w.create(std::string(names::kGui)).add<GuiProbe>().objectRef();
            w.create("b_video");
            w.create("b_play");
            w.create("rewardCrowdUp");
        });
        world.registerScene("game", [this](World&) { ++gameLoads; });
        world.loadSceneNow("menu");
        addAdsObject(world);
        frames(10);  // the first video and interstitial load
    }
    GuiProbe& probe() { return *gui->get<GuiProbe>(); }
    // Plays one video of `code` to the end and lets the viewer close it.
    void watch(int code) {
        controller().ShowRewarded(code);
        ASSERT_TRUE(runUntil([&] { return network.coversGame(); }, 5));
        ASSERT_TRUE(runUntil([&] { return !network.coversGame(); }, 600));
        frames(2);
    }
    ObjectRef gui;
    int gameLoads = 0;
};

TEST_F(AdsControllerTest, MenuGoldVideoPaysFiveThousandOnceAndPutsItsButtonAway) {
    watch(ads::kVideoMenuGold);
    EXPECT_EQ(probe().gold, 5000);
    EXPECT_EQ(probe().goldMessages, 1);
    EXPECT_EQ(probe().effects, 1);
    EXPECT_EQ(world.find("b_video")->position(), (Vec3{0, 9999, 9999}));
    frames(60);
    EXPECT_EQ(probe().gold, 5000);
}

TEST_F(AdsControllerTest, MenuCrowdVideoStoresTheBonusAndStartsTheMatch) {
    watch(ads::kVideoNextMatchCrowd);
    EXPECT_EQ(game.store.getInt(profile::kCrowdBonus), 20);
    EXPECT_EQ(game.store.getInt(profile::kWeeklyStart), 1);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(AdsControllerTest, CodesOutsideOneToFivePayNothingButResetTheTimer) {
    for (int code : {0, 6, -3}) {
        frames(30);
        ASSERT_GT(controller().gameTimer, 0.2f);
        watch(code);
        EXPECT_LT(controller().gameTimer, 0.1f) << code;
        EXPECT_EQ(controller().paramReward, 0) << code;
    }
    EXPECT_EQ(probe().goldMessages, 0);
    EXPECT_EQ(gameLoads, 0);
}

TEST_F(AdsControllerTest, TheLaterOfTwoRequestsIsTheCodePaid) {
    controller().ShowRewarded(ads::kVideoNextMatchCrowd);
    controller().ShowRewarded(ads::kVideoMenuGold);  // the first is on screen: this one only loads
    ASSERT_TRUE(runUntil([&] { return !network.coversGame(); }, 600));
    frames(2);
    EXPECT_EQ(probe().gold, 5000);
    EXPECT_EQ(gameLoads, 0);
}

TEST_F(AdsControllerTest, AShowThatFailsPaysNothing) {
    network.settings().showFails = true;
    controller().ShowRewarded(ads::kVideoMenuGold);
    frames(5);
    EXPECT_FALSE(controller().videoShowPending());
    network.queue(AdEvent::VideoRewarded);
    network.queue(AdEvent::VideoClosed);
    frames(2);
    EXPECT_EQ(probe().goldMessages, 0);
}

TEST_F(AdsControllerTest, AGrantWithNoVideoShowingPaysNothing) {
    controller().paramReward = ads::kVideoMenuGold;
    for (AdEvent e :
         {AdEvent::VideoRewarded, AdEvent::VideoClosed, AdEvent::VideoRewarded, AdEvent::VideoClosed})
        network.queue(e);
    frames(2);
    EXPECT_EQ(probe().goldMessages, 0);
    // And after a paid video, a late repeat of its notifications pays nothing either.
    watch(ads::kVideoMenuGold);
    network.queue(AdEvent::VideoRewarded);
    network.queue(AdEvent::VideoClosed);
    frames(2);
    EXPECT_EQ(probe().goldMessages, 1);
}

TEST_F(AdsControllerTest, RewardWithoutPlacementGrantsNothing) {
    network.settings().rewardHasPlacement = false;
    watch(ads::kVideoMenuGold);
    EXPECT_EQ(probe().goldMessages, 0);
    EXPECT_EQ(controller().paramReward, ads::kVideoMenuGold);
}

// Any order of the notifications, with repeats, around one show: never paid twice, never paid
// without both a grant and a close, and paid whenever both came and the show did not fail first.
TEST_F(AdsControllerTest, NotificationsInAnyOrderPayAtMostOnceAndOnlyForACompletedVideo) {
    network.settings().autoCloseSeconds = -1;  // the test sends every notification itself
    const std::vector<AdEvent> pool = {
        AdEvent::VideoOpened,   AdEvent::VideoStarted,     AdEvent::VideoEnded,
        AdEvent::VideoRewarded, AdEvent::VideoClosed,      AdEvent::VideoRewardedNoPlacement,
        AdEvent::VideoClicked,  AdEvent::AvailabilityTrue, AdEvent::VideoShowFailed};
    int paidRuns = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        std::vector<AdEvent> events;
        const int n = std::uniform_int_distribution<int>(1, 9)(random);
        for (int i = 0; i < n; ++i)
            events.push_back(pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)]);
        // Most runs carry a whole video's pair, shuffled in with the rest.
        if (seed % 4 != 0) {
            events.push_back(AdEvent::VideoRewarded);
            events.push_back(AdEvent::VideoClosed);
            std::shuffle(events.begin(), events.end(), random);
        }

        const int before = probe().goldMessages;
        controller().LoadRewardedAds();
        ASSERT_TRUE(runUntil([&] { return network.isRewardedVideoAvailable(); }, 60));
        controller().ShowRewarded(ads::kVideoMenuGold);
        ASSERT_TRUE(network.coversGame());
        for (AdEvent e : events) network.queue(e);
        network.pump(0);  // the network's own opened and started, then the test's
        network.endShowQuietly();
        frames(1);
        const int paid = probe().goldMessages - before;
        paidRuns += paid;

        // What should have happened: the first moment both a grant with placement and a close have
        // come, unless the show failed before that.
        bool granted = false, closed = false, failed = false, expected = false;
        for (AdEvent e : events) {
            if (failed || expected) break;
            failed = e == AdEvent::VideoShowFailed;
            granted = granted || e == AdEvent::VideoRewarded;
            closed = closed || e == AdEvent::VideoClosed;
            expected = !failed && granted && closed;
        }
        ASSERT_LE(paid, 1);
        EXPECT_EQ(paid, expected ? 1 : 0);
        // Once paid, whatever the network repeats late pays nothing.
        if (paid == 1) {
            for (AdEvent e : {AdEvent::VideoRewarded, AdEvent::VideoClosed}) network.queue(e);
            network.pump(0);
            EXPECT_EQ(probe().goldMessages - before, paid);
        }
    }
    EXPECT_GT(paidRuns, 200) << "the fuzz must exercise payouts";
}

TEST_F(AdsControllerTest, InterstitialsWaitForDelayOfGameTimeAfterStartAndAfterEachPaidVideo) {
    ads_go& ads = controller();
    ads.delayADS = 2.0f;
    ads.gameTimer = 2.0f;  // equal is not greater
    const auto loadsBefore = network.counts().interstitialLoads;
    ads.ShowInterstitial(std::string(messages::kReasonToMainMenu));
    EXPECT_EQ(network.counts().interstitialShows, 0);
    EXPECT_EQ(network.counts().interstitialLoads, loadsBefore) << "the SDK is not called";

    ads.gameTimer = 2.01f;
    ads.ShowInterstitial(std::string(messages::kReasonHalfTime));
    EXPECT_EQ(network.counts().interstitialShows, 1);
    ASSERT_TRUE(runUntil([&] { return !network.coversGame(); }, 600));
    ASSERT_TRUE(runUntil([&] { return network.isInterstitialReady(); }, 60)) << "the next one was asked for";
    ads.ShowInterstitial(std::string(messages::kReasonHalfTime));
    EXPECT_EQ(network.counts().interstitialShows, 2) << "showing one does not reset the clock";
    ASSERT_TRUE(runUntil([&] { return !network.coversGame(); }, 600));

    watch(ads::kVideoMenuGold);  // a paid video holds interstitials back again
    ASSERT_TRUE(runUntil([&] { return network.isInterstitialReady(); }, 60));
    world.time().timeScale = 0;
    frames(300);  // five paused seconds do not count
    ads.ShowInterstitial(std::string(messages::kReasonHalfTime));
    EXPECT_EQ(network.counts().interstitialShows, 2);
    world.time().timeScale = 1;
    frames(125);
    ads.ShowInterstitial(std::string(messages::kReasonHalfTime));
    EXPECT_EQ(network.counts().interstitialShows, 3);
}

TEST_F(AdsControllerTest, ABannerThatFailsIsLoggedAndNotAskedForAgain) {
    AdsWorld run;
    run.network.settings().bannerFails = true;
    addAdsObject(run.world);
    run.frames(30);
    run.world.find(names::kAds)->get<ads_go>()->ShowBanner();
    run.frames(30);
    EXPECT_EQ(run.network.counts().bannerLoads, 1);
    EXPECT_FALSE(run.network.bannerShown());
}

}  // namespace
}  // namespace hr::test
