#include "sim/SessionRunner.h"

#include <cstdio>
#include <functional>
#include <string>

#include "arena/Controll.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/local/LocalAdNetwork.h"
#include "menu/MenuNames.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "services/AdsLink.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr int kSettleFrames = 30;         // a screen settles before the thumb taps it
constexpr int kDispatchFrames = 20;       // a menu button acts a quarter second after the press
constexpr uint64_t kSceneWait = 60 * 10;  // frames the first scene and a video may take
constexpr uint64_t kMatchCap = 60 * 60 * 30;

class MenuThumb {
public:
    explicit MenuThumb(World& world) : world_(world), driver_(world) { takeInput(); }
    // The thumb scripts the pointer again (after the match's player had it).
    void takeInput() {
        held_ = false;
        driver_.setInputScript([this](uint64_t, Input& in) { in.setPointer(held_, at_); });
    }
    HeadlessDriver& driver() { return driver_; }
    void frames(int n) { driver_.runFrames(uint64_t(n)); }
    bool until(const std::function<bool()>& done, uint64_t maxFrames) {
        return driver_.runUntil(done, maxFrames);
    }

    // A press on the named object and the frames until the menu has dispatched it.
    bool click(std::string_view name) {
        GameObject* o = world_.find(name).get();
        Camera* camera = world_.render().mainCamera();
        if (!o || !camera) return false;
        const Vec3 p = camera->worldToScreenPoint(o->position());
        at_ = {p.x, p.y};
        held_ = true;
        frames(1);
        held_ = false;
        frames(kDispatchFrames);
        return true;
    }
    // Waits for a full-screen ad that may have started to play out and close.
    void sitThroughAd() {
        until([&] { return world_.services().gameCovered(); }, 5);
        until([&] { return !world_.services().gameCovered(); }, kSceneWait);
        frames(kSettleFrames);
    }

private:
    World& world_;
    HeadlessDriver driver_;
    bool held_ = false;
    Vec2 at_;
};

std::string adsJson(World& world) {
    const auto* network = dynamic_cast<const LocalAdNetwork*>(world.services().ads);
    if (!network) return "null";
    const LocalAdNetwork::Counts& c = network->counts();
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "{\"videosShown\": %d, \"videosRewarded\": %d, \"interstitialsShown\": %d, \"bannerShown\": %s}",
        c.videoShows, c.videosRewarded, c.interstitialShows, network->bannerShown() ? "true" : "false");
    return buf;
}

}  // namespace

std::string playWholeSession(World& world, const EventTally& events) {
    KeyValueStore& store = world.store();
    MenuThumb thumb(world);

    const bool reachedMenu =
        thumb.until([&] { return world.activeScene() == names::kSceneMenu; }, kSceneWait);
    thumb.frames(kSettleFrames * 4);  // the first videos load meanwhile
    const int32_t goldAtMenu = store.getInt(profile::kGold);

    // Play: with a video ready the crowd-bonus offer opens first, and the player takes it.
    bool tookCrowd = false;
    if (reachedMenu) {
        thumb.click(menu::kPlayButton);
        if (world.activeScene() == names::kSceneMenu && world.find(menu::kCrowdButton)) {
            tookCrowd = thumb.click(menu::kCrowdButton);
            thumb.sitThroughAd();
        }
    }
    const bool inMatch = thumb.until([&] { return world.activeScene() == names::kSceneGame; }, kSceneWait);
    int startingCrowd = 0;
    std::string match = "null";
    if (inMatch) {
        thumb.frames(2);
        if (const auto* hero = world.find(names::kHero)->get<Controll>()) startingCrowd = hero->countPet;
        WholeMatchPilot pilot(world, events);
        thumb.driver().setInputScript([&](uint64_t frame, Input& input) { pilot.drive(frame, input); });
        for (uint64_t f = 0; f < kMatchCap && !pilot.done(); ++f) {
            thumb.driver().runFrame();
            pilot.afterFrame(f);
        }
        match = pilot.report();
        thumb.takeInput();
        thumb.frames(kSettleFrames * 4);  // the menu settles and the next video loads
    }
    const bool backInMenu = world.activeScene() == names::kSceneMenu;
    const int32_t goldAfterMatch = store.getInt(profile::kGold);

    // A new day of the weekly calendar opens its screen first: the player claims the day.
    bool claimedDay = false;
    Camera* camera = world.render().mainCamera();
    auto onCalendar = [&] { return camera && camera->gameObject().position().x == menu::kCalendarScreenX; };
    // Its buttons take a moment before they answer; the thumb tries again until the screen leaves.
    for (int attempt = 0; backInMenu && onCalendar() && attempt < 8; ++attempt) {
        thumb.frames(kSettleFrames * 2);
        claimedDay = thumb.click(menu::dayButton(store.getInt(profile::kWeekDay))) && !onCalendar();
    }
    thumb.frames(kSettleFrames * 2);
    const int32_t goldAfterCalendar = store.getInt(profile::kGold);

    // Back in the menu: the gold video, when the shop offers one (never on the first visit).
    bool watchedGold = false;
    if (backInMenu && ads::rewardVideoReady(world) && world.find(menu::kVideoButton) &&
        thumb.click(menu::kShopTab)) {
        thumb.frames(kSettleFrames);
        watchedGold = thumb.click(menu::kVideoButton);
        thumb.sitThroughAd();
    }
    const int32_t goldAtEnd = store.getInt(profile::kGold);

    std::string out = "{\n";
    out += "  \"reachedMenu\": " + std::string(reachedMenu ? "true" : "false") + ",\n";
    out += "  \"goldAtMenu\": " + std::to_string(goldAtMenu) + ",\n";
    out += "  \"tookCrowdBonus\": " + std::string(tookCrowd ? "true" : "false") + ",\n";
    out += "  \"startingCrowd\": " + std::to_string(startingCrowd) + ",\n";
    out += "  \"match\": " + match + ",\n";
    out += "  \"backInMenu\": " + std::string(backInMenu ? "true" : "false") + ",\n";
    out += "  \"goldAfterMatch\": " + std::to_string(goldAfterMatch) + ",\n";
    out += "  \"claimedCalendarDay\": " + std::string(claimedDay ? "true" : "false") + ",\n";
    out += "  \"goldAfterCalendar\": " + std::to_string(goldAfterCalendar) + ",\n";
    out += "  \"watchedGoldVideo\": " + std::string(watchedGold ? "true" : "false") + ",\n";
    out += "  \"goldAtEnd\": " + std::to_string(goldAtEnd) + ",\n";
    out += "  \"ads\": " + adsJson(world) + "\n}";
    return out;
}

}  // namespace hr
