#pragma once
// The menu scene exactly as the game registers it, on a memory profile, with a device clock the
// test sets, a page opener and an analytics SDK that record what reaches them, and the run-long
// objects the first scene makes. Clicks go through the real pointer ray: a click aims at the
// object's point on the screen, presses for one frame and lifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/RecordingBrowser.h"
#include "menu/MainMenu.h"
#include "menu/MenuNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "scenes/FirstScene.h"
#include "services/AdsLink.h"
#include "services/ServiceTestSupport.h"
#include "state/ProfileKeys.h"
#include "support/ShippedWorld.h"

namespace hr::test {

// A device whose day of the month the test turns.
class DayDevice final : public Device {
public:
    int day = 5;
    std::string packageIdentifier() const override { return "com.herdrush.test"; }
    std::string storeHost() const override { return "store.test"; }
    std::string deviceUniqueIdentifier() const override { return "3f2a9c4e-0000-4000-8000-00000000beef"; }
    std::string systemLanguage() const override { return "en"; }
    int localDayOfMonth() const override { return day; }
    int64_t utcNowTicks() const override { return 17'000'000'000'000'000; }
};

// Stands in for the ads controller on "ADS": answers `rewardReady` from a flag, records requests.
class StandInAds : public Behaviour<StandInAds>, public RewardedVideoSource {
public:
    bool ready = false;
    std::vector<std::string>* requests = nullptr;
    static void messages(MessageTable<StandInAds>& t) {
        t.on("HideBanner", &StandInAds::HideBanner);
        t.on("ShowRewarded", &StandInAds::ShowRewarded);
    }
    void HideBanner() { requests->push_back("HideBanner"); }
    void ShowRewarded(int code) { requests->push_back("ShowRewarded " + std::to_string(code)); }
    bool rewardReady() const override { return ready; }
};

// A profile that notes, for every write, which store update it belongs to (0: none), so a test can
// see that a claim's keys are written as one unit.
class UpdateLogStore final : public KeyValueStore {
public:
    struct Write {
        std::string key;
        int update;
    };
    MemoryStore inner;
    std::vector<Write> writes;

    int32_t getInt(std::string_view key) const override { return inner.getInt(key); }
    void setInt(std::string_view key, int32_t value) override {
        writes.push_back({std::string(key), current_});
        inner.setInt(key, value);
    }
    std::string getString(std::string_view key) const override { return inner.getString(key); }
    void setString(std::string_view key, std::string_view value) override {
        writes.push_back({std::string(key), current_});
        inner.setString(key, value);
    }
    std::vector<Entry> entries() const override { return inner.entries(); }
    bool update(const std::function<void(KeyValueStore&)>& change) override {
        if (current_ != 0) {  // an update inside an update joins it
            change(*this);
            return true;
        }
        current_ = ++updates_;
        change(*this);
        current_ = 0;
        return true;
    }
    // The updates that wrote since `from` (an index into `writes`), and whether any write was
    // outside one.
    std::vector<int> updatesSince(size_t from, bool* outside = nullptr) const {
        std::vector<int> ids;
        for (size_t i = from; i < writes.size(); ++i) {
            if (writes[i].update == 0 && outside) *outside = true;
            if (writes[i].update != 0 && std::find(ids.begin(), ids.end(), writes[i].update) == ids.end())
                ids.push_back(writes[i].update);
        }
        return ids;
    }

private:
    int current_ = 0;
    int updates_ = 0;
};

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        Services& services = world.services();
        services.device = &device;
        services.analytics = &analytics;
        services.browser = &browser;
        addLongLivedObjects(world);
    }

    // Loads "menu" as a scene load does and runs its first frame.
    void openMenu() {
        shipped.load(names::kSceneMenu);
        frames(1);
    }
    void frames(int n) { shipped.driver.runFrames(uint64_t(n)); }

    GameObject& named(std::string_view name) { return shipped.named(name); }
    bool exists(std::string_view name) { return bool(world.find(name)); }
    MainMenu& menu() { return *named(names::kGui).get<MainMenu>(); }
    std::string textOf(std::string_view name) {
        GameObject* o = world.find(name).get();
        auto* t = o ? o->get<TextMesh>() : nullptr;
        return t ? t->text : "<no label " + std::string(name) + ">";
    }
    Color tintOf(std::string_view name) {
        GameObject* o = world.find(name).get();
        auto* s = o ? o->get<SpriteRenderer>() : nullptr;
        return s ? s->color : Color{-1, -1, -1, -1};
    }
    float cameraX() { return named(names::kMainCamera).position().x; }
    int32_t gold() { return world.store().getInt(profile::kGold); }

    // Where the object is on the screen, in pixels.
    Vec2 screenPoint(const GameObject& o) {
        Camera* cam = world.render().mainCamera();
        Vec3 p = cam->worldToScreenPoint(o.position());
        return {p.x, p.y};
    }
    // Presses on the object for one frame (the frame that runs now) and lifts in the next: two
    // frames.
    void press(std::string_view name) {
        const Vec2 at = screenPoint(named(name));
        const uint64_t frame = shipped.driver.framesRun();
        shipped.driver.setInputScript([=](uint64_t f, Input& in) { in.setPointer(f == frame, at); });
        frames(2);
    }
    // A press, and frames until a "Button" click is surely dispatched.
    void click(std::string_view name) {
        press(name);
        frames(kDispatchFrames);
    }
    // Puts the rewarded-video stand-in on "ADS", surviving scene loads like the real one.
    StandInAds& addAds(bool ready) {
        GameObject& ads = world.create(std::string(names::kAds));
        ads.dontDestroyOnLoad();
        auto& a = ads.add<StandInAds>();
        a.ready = ready;
        a.requests = &adsRequests;
        return a;
    }
    int eventsNamed(std::string_view name) const {
        int n = 0;
        for (const auto& call : analytics.calls)
            if (call.name == name) ++n;
        return n;
    }
    std::string parameter(const RecordingAnalytics::Call& call, std::string_view name) const {
        for (const auto& p : call.parameters)
            if (p.name == name) {
                if (const auto* text = std::get_if<std::string>(&p.value)) return *text;
                return std::to_string(std::get<int64_t>(p.value));
            }
        return "<none>";
    }

    // Makes the profile an UpdateLogStore holding what `store` held; read it through world.store().
    UpdateLogStore& logUpdates() {
        for (const auto& e : store.entries()) {
            if (e.isInt)
                updateLog.inner.setInt(e.key, int32_t(e.intValue));
            else
                updateLog.inner.setString(e.key, e.textValue);
        }
        world.setStore(&updateLog);
        return updateLog;
    }

    // 0.25 s at 60 frames a second, and a frame to spare.
    static constexpr int kDispatchFrames = 17;

    DayDevice device;
    RecordingAnalytics analytics;
    RecordingBrowser browser;
    std::vector<std::string> adsRequests;
    UpdateLogStore updateLog;
    ShippedWorld shipped;
    World& world = shipped.world;
    MemoryStore& store = shipped.store;
};

}  // namespace hr::test
