#pragma once
// A tiny match scene for the match-flow tests: the main camera, the player's leader "Hero" (a
// crowd that skips its own set-up), "_MainSystem" with the real HUD and screens of the match
// scene, 34 boost spawn points and, when asked for, a stand-in ads controller on "ADS". Taps go
// through the real pointer ray: a tap on a button aims at the button's point on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/Controll.h"
#include "backends/headless/HeadlessDriver.h"
#include "match/MainSystem.h"
#include "match/MatchNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/MemoryStore.h"
#include "scenes/MatchScreens.h"
#include "services/AdsLink.h"
#include "services/AnalyticsLogger.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr::test {

// Stands in for the ads controller: records every request and answers `rewardReady` from a flag.
// A completed video is reported back the way the controller does it.
class FakeAdsController : public Behaviour<FakeAdsController>, public RewardedVideoSource {
public:
    bool ready = false;
    bool payOut = false;  // every video requested plays to the end and pays at once
    // "ShowBanner", "ShowInterstitial half_time", "ShowRewarded 5", ...; kept by the test, so it
    // outlives the controller when a scene load removes it.
    std::vector<std::string>* requests = nullptr;

    static void messages(MessageTable<FakeAdsController>& t) {
        t.on("ShowBanner", &FakeAdsController::ShowBanner);
        t.on("ShowInterstitial", &FakeAdsController::ShowInterstitial);
        t.on("ShowRewarded", &FakeAdsController::ShowRewarded);
    }
    void ShowBanner() { requests->push_back("ShowBanner"); }
    void ShowInterstitial(const std::string& reason) { requests->push_back("ShowInterstitial " + reason); }
    void ShowRewarded(int code) {
        requests->push_back("ShowRewarded " + std::to_string(code));
        if (payOut) payVideo(code);
    }
    // What the ads controller does when a video completes: code 5 calls the crowd bonus, codes 2
    // and 1 place "_MainSystem" at height 5 (double gold) and 1 (extra time).
    void payVideo(int code) {
        ObjectRef ms = world().find(names::kMainSystem);
        if (code == ads::kVideoCrowdBonus) ms->get<MainSystem>()->GetRewardCrowd();
        if (code == ads::kVideoDoubleGold) ms->setPosition({0, 5, 0});
        if (code == ads::kVideoExtraTime) ms->setPosition({0, 1, 0});
    }
    bool rewardReady() const override { return ready; }
};

struct AdsRequestLog {
    std::vector<std::string> requests;
    int count(const std::string& request) const {
        int n = 0;
        for (const std::string& r : requests) n += r == request ? 1 : 0;
        return n;
    }
};

// Stands in for the analytics SDK: keeps every logged event with its parameters as texts.
class MatchEventLog : public AnalyticsSdk {
public:
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;  // the two standard ones first
        std::string get(std::string_view key) const {
            for (const auto& [k, v] : parameters)
                if (k == key) return v;
            return "<missing>";
        }
    };
    std::vector<Event> events;

    void checkDependenciesAsync(DependencyCallback onComplete) override {
        onComplete(dependency::kAvailable, "Available");
    }
    void logEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
        Event e{std::string(name), {}};
        for (const AnalyticsParameter& p : parameters) {
            const auto* text = std::get_if<std::string>(&p.value);
            e.parameters.emplace_back(p.name, text ? *text : std::to_string(std::get<int64_t>(p.value)));
        }
        events.push_back(std::move(e));
    }
    // The last event of that name logged with parameters.
    const Event* last(std::string_view name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name && !it->parameters.empty()) return &*it;
        return nullptr;
    }
    int count(std::string_view name) const {
        int n = 0;
        for (const Event& e : events) n += e.name == name ? 1 : 0;
        return n;
    }
};

struct MatchOptions {
    float matchSeconds = 20;  // short matches keep the tests quick; half time falls at 10 s left
    bool withAds = false;
    bool adsReady = false;
    bool adsPayOut = false;
    int spawnPoints = 34;
};

class MatchScene {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr Vec2 kEmptySpot{270, 120};  // a screen point with no button on any screen
    static constexpr float kFirstPointX = -170;  // boost spawn points stand in a row along x
    static constexpr float kPointSpacing = 10;

    explicit MatchScene(uint64_t seed = 5) : world(seed), driver(world, kDt) {
        world.setStore(&store);
        world.services().analytics = &analytics;
        // The logger lives from before the match scene on, as the first scene's logger does.
        world.create("AnalyticsLogger").add<AnalyticsLogger>();
        driver.setInputScript([this](uint64_t, Input& in) { in.setPointer(pointerHeld, pointerAt); });
    }
    MatchScene(const MatchScene&) = delete;
    MatchScene& operator=(const MatchScene&) = delete;

    MemoryStore store;
    MatchEventLog analytics;
    AdsRequestLog adsLog;
    World world;
    HeadlessDriver driver;
    bool pointerHeld = false;
    Vec2 pointerAt;
    ObjectRef camera, hero, mainSystem, ads, boostTemplate;

    // Builds the scene as the game's scene load does: every Awake after the build.
    void build(const MatchOptions& options = {}) {
        world.registerScene("menu", [](World&) {});
        world.registerScene("game", [this, options](World& w) { buildGame(w, options); });
        world.loadSceneNow("game");
    }

    void buildGame(World& w, const MatchOptions& options) {
        if (options.withAds) {
            GameObject& a = w.create(std::string(names::kAds));
            auto& fake = a.add<FakeAdsController>();
            fake.ready = options.adsReady;
            fake.payOut = options.adsPayOut;
            fake.requests = &adsLog.requests;
            ads = a.ref();
        }
        GameObject& cam = w.create(std::string(names::kMainCamera));
        cam.setTag(std::string(tags::kMainCamera));
        cam.add<Camera>();
        cam.setPosition({0, 20, -16});
        cam.setLocalEulerAngles({50, 0, 0});
        camera = cam.ref();

        GameObject& h = w.create(std::string(names::kHero));
        auto& crowd = h.add<Controll>();
        crowd.clonned = true;  // no pets, skins or badges: the match flow only reads the counters
        hero = h.ref();

        GameObject& boost = w.createTemplate("SpeedBoost");
        boostTemplate = boost.ref();
        for (int i = 0; i < options.spawnPoints; ++i) {
            GameObject& p = w.create("itemPoint" + std::to_string(i));
            p.setTag(std::string(tags::kItemRespawn));
            p.setPosition({kFirstPointX + kPointSpacing * static_cast<float>(i), 0.5f, 30});
        }

        GameObject& ms = w.create(std::string(names::kMainSystem));
        (void)ms;
        addMatchFlow(w, {camera, {hero}, {boostTemplate}});
        system().gameTimer = options.matchSeconds;
    }

    MainSystem& system() const { return *world.find(names::kMainSystem)->get<MainSystem>(); }
    Controll& crowd() const { return *hero->get<Controll>(); }
    const AdsRequestLog& fakeAds() const { return adsLog; }
    bool exists(std::string_view name) const { return static_cast<bool>(world.find(name)); }
    float timeScale() const { return world.time().timeScale; }
    std::string textOf(std::string_view name) const {
        GameObject* o = world.find(name).get();
        if (!o) return "<missing>";
        auto* t = o->get<TextMesh>();
        return t ? t->text : "<no text>";
    }
    int boostCount() const {
        int n = 0;
        world.forEachObject([&](const GameObject& o) { n += o.name() == "SpeedBoost(Clone)" ? 1 : 0; });
        return n;
    }

    void frame() { driver.runFrame(); }
    void frames(int n) { driver.runFrames(static_cast<uint64_t>(n)); }
    bool runUntil(const std::function<bool()>& done, int maxFrames = 100000) {
        return driver.runUntil(done, static_cast<uint64_t>(maxFrames));
    }

    // One frame with the pointer going down at `at`, then one with it released.
    void tapAt(Vec2 at) {
        pointerAt = at;
        pointerHeld = true;
        frame();
        pointerHeld = false;
        frame();
    }
    void tapEmpty() { tapAt(kEmptySpot); }
    Vec2 screenPointOf(std::string_view name) {
        Vec3 p = world.render().mainCamera()->worldToScreenPoint(world.find(name)->position());
        return {p.x, p.y};
    }
    void tap(std::string_view buttonName) {
        ASSERT_TRUE(exists(buttonName)) << buttonName;
        tapAt(screenPointOf(buttonName));
    }

    // Plays the first half and taps through half time, declining the extra pets.
    void playToSecondHalf() {
        tapEmpty();
        ASSERT_TRUE(runUntil([&] { return exists(match::kPauseScreen); }));
        tapEmpty();
        ASSERT_TRUE(exists(match::kCrowdOffer));
        tap(match::kNoCrowdButton);
        ASSERT_EQ(system().stepGame, MainSystem::kSecondHalf);
    }
    void runToEndOfSecondHalf() {
        ASSERT_TRUE(runUntil([&] { return system().gameTimer < 0; }));
    }
};

class MatchFixture : public ::testing::Test, public MatchScene {};

}  // namespace hr::test
