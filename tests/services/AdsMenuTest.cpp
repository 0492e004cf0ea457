// The menu's rewarded videos with the local ads network, end to end in the shipped first scene,
// menu and match: the gold video pays 5000 once, the crowd-bonus video starts the match with 20
// more pets, and the menu hides the banner the match showed.
#include <gtest/gtest.h>

#include <string>

#include "arena/Controll.h"
#include "backends/local/LocalAdNetwork.h"
#include "menu/MenuNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "scenes/FirstScene.h"
#include "services/ServiceTestSupport.h"
#include "services/ads_go.h"
#include "state/FirstStartProfile.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"
#include "support/ShippedWorld.h"

namespace hr::test {
namespace {

constexpr int kDispatchFrames = 17;  // a button's click is dispatched a quarter second after the press

class AdsMenuTest : public ::testing::Test {
protected:
    // One network object serves as both ad service and ad screen. All services are set before
    // addLongLivedObjects, so the objects it adds find them in place.
    AdsMenuTest() : network(settings()) {
        Services& services = world.services();
        services.ads = &network;
        services.adScreen = &network;
        services.device = &device;
        services.analytics = &analytics;
        // Unscaled time keeps a video loading and playing even when game time is slowed or
        // stopped.
        services.framePumps.push_back([this] { network.pump(world.time().unscaledDeltaTime); });
        addLongLivedObjects(world);
    }
    // Short times keep the waits small: nothing in these tests closes a video by hand, so each one
    // ends by itself at 1.2 s, after its full second has played.
    static LocalAdSettings settings() {
        LocalAdSettings s;
        s.loadSeconds = 0.1f;
        s.videoSeconds = 1.0f;
        s.autoCloseSeconds = 1.2f;
        return s;
    }
    void openMenu() {
        shipped.load(names::kSceneMenu);
        frames(10);  // the first video loads
    }
    void frames(int n) { shipped.driver.runFrames(uint64_t(n)); }
    void click(std::string_view name) {
        GameObject* o = world.find(name).get();
        ASSERT_NE(o, nullptr) << name;
        const Vec3 p = world.render().mainCamera()->worldToScreenPoint(o->position());
        // The frame number is read before any frame runs, so the pointer is down in the next frame
        // alone, which makes one press. The script outlives this call and therefore captures by
        // value.
        const uint64_t frame = shipped.driver.framesRun();
        shipped.driver.setInputScript([=](uint64_t f, Input& in) { in.setPointer(f == frame, {p.x, p.y}); });
        frames(2 + kDispatchFrames);
    }
    // Waits for the video to appear before waiting for it to go: without the first wait the second
    // would succeed at once. A failed ASSERT leaves only this helper, and the test goes on.
    void watchVideo() {
        ASSERT_TRUE(shipped.driver.runUntil([&] { return network.coversGame(); }, 30)) << "a video shows";
        ASSERT_TRUE(shipped.driver.runUntil([&] { return !network.coversGame(); }, 600));
        frames(3);
    }
    int32_t gold() { return world.store().getInt(profile::kGold); }

    // The world keeps raw pointers to these three, so they are declared ahead of it and destroyed
    // after it.
    LocalAdNetwork network;
    ClockDevice device;
    RecordingAnalytics analytics;
    ShippedWorld shipped;
    World& world = shipped.world;
};

TEST_F(AdsMenuTest, TheGoldVideoPaysFiveThousandOnce) {
    // The shop offers the video from the second visit on: the first one removes it.
    ensureFirstStartProfile(world.store(), world.random());
    openMenu();
    const int32_t before = gold();
    click(menu::kShopTab);
    click(menu::kVideoButton);
    watchVideo();
    // A second payout would arrive in these extra frames and break the exact sum below.
    frames(60);
    EXPECT_EQ(gold(), before + 5000);
    EXPECT_EQ(network.counts().videosRewarded, 1);
    // The button is moved far away rather than destroyed, so find still returns it.
    EXPECT_EQ(world.find(menu::kVideoButton)->position(), (Vec3{0, 9999, 9999})) << "its button goes away";
}

TEST_F(AdsMenuTest, TheCrowdVideoStartsTheMatchWithTwentyMorePets) {
    openMenu();
    // Read before the match to work out the expected crowd: a value of 3 gives 3 + 20 + 1 = 24.
    const int32_t skill2 = world.store().getInt(profile::kSkill2);
    click(menu::kPlayButton);
    ASSERT_EQ(world.activeScene(), names::kSceneMenu) << "a video is ready: the offer opens instead";
    click(menu::kCrowdButton);
    watchVideo();
    ASSERT_EQ(world.activeScene(), names::kSceneGame);
    EXPECT_EQ(world.store().getInt(profile::kCrowdBonus), 20);
    EXPECT_EQ(world.store().getInt(profile::kWeeklyStart), 1);
    frames(60);
    Controll& hero = *world.find(names::kHero)->get<Controll>();
    EXPECT_EQ(hero.countPet, skill2 + 20 + 1);
    int onField = 0;
    world.forEachObject([&](GameObject& o) {
        // Inactive minions and those placed at height 10 or above are left out of the count.
        onField += o.activeInHierarchy() && o.position().y < 10 && o.name() == "HeroMinion" ? 1 : 0;
    });
    EXPECT_EQ(onField, hero.countPet) << "the match starts with the pets";
    EXPECT_EQ(network.counts().videosRewarded, 1);
}

TEST_F(AdsMenuTest, TheMenuHidesTheBannerTheMatchShows) {
    shipped.load(names::kSceneGame);
    frames(20);
    EXPECT_TRUE(network.bannerShown()) << "the match shows it";
    // The scene change is left to the following frames, hence the two frames before the check.
    world.loadScene(names::kSceneMenu);
    frames(2);
    EXPECT_FALSE(network.bannerShown()) << "the menu hides it";
    EXPECT_GE(network.counts().bannerHides, 1);
}

}  // namespace
}  // namespace hr::test
