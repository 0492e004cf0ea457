/*
 * Plays a number of days as a player would, by tapping menu objects and running whole matches, and
 * reports the outcome as JSON. DaysSession owns the device, the event counters and the game
 * session; each play() makes a DaysPlayer that drives the world frame by frame. A day starts from
 * the first scene and alternates menu visits with matches. The steps of a visit share one pattern:
 * go to the right screen, read the gold, tap, and book the difference under a source name. A tap
 * that had no effect therefore books nothing, and the report can check that the booked changes
 * explain the final balance.
 */
#include "sim/DaysSession.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "arena/SkinCollector.h"
#include "backends/headless/HeadlessDriver.h"
#include "menu/MainMenu.h"
#include "menu/MenuNames.h"
#include "menu/MenuProfile.h"
#include "menu/MenuTables.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonString.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "sim/MatchRunner.h"
#include "sim/ProfileDump.h"
#include "sim/SimulatedDevice.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr int kLaunchFrameCap = 60 * 5;  // the first scene waits 2.5 s at most
constexpr int kSettleFrames = 20;        // a freshly loaded menu pops in
// 0.25 s is 15 frames at 60 a second, which leaves 3 to spare.
constexpr int kDispatchFrames = 18;      // a click is dispatched 0.25 s after the press
constexpr int kVideoFrameCap = 60 * 30;  // a full-screen video, from the request to its close
constexpr int kSceneLoadFrameCap = 30;
constexpr float kNoCrowdDelay = 1.6f;                // s into a menu visit: "no, thanks" takes clicks
constexpr int kFewestMatches = 2, kMostMatches = 4;  // matches a day
constexpr int kLaunchHour = 9;
constexpr double kBetweenMatches = 15 * 60;  // s of the player's day between two matches
// XORed into the session seed, so the planner's draws do not repeat those of a generator started
// from the seed itself.
constexpr uint64_t kPlannerSalt = 0x5eed'da75;

// Passes every event on and counts them by name.
class EventCounter final : public AnalyticsSdk {
public:
    // The next receiver in the chain, not owned. It may be null: events are then still counted,
    // but a dependency callback is not called.
    AnalyticsSdk* inner = nullptr;
    std::map<std::string, int> byName;

    void checkDependenciesAsync(DependencyCallback onComplete) override {
        if (inner) inner->checkDependenciesAsync(std::move(onComplete));
    }
    void logEvent(std::string_view name) override {
        ++byName[std::string(name)];
        if (inner) inner->logEvent(name);
    }
    // Shares its counts with the overload above, so an event sent both with and without parameters
    // appears under one name.
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
        ++byName[std::string(name)];
        if (inner) inner->logEvent(name, parameters);
    }
};

// Gold by where it came from and where it went.
struct GoldBook {
    // Sums are 64-bit because many days of 32-bit balance changes may add up past that range.
    std::map<std::string, int64_t> earned, spent;
    int32_t start = 0, lowest = 0;
    bool started = false;

    // The first balance seen becomes the start, so this must run before the first action that can
    // change the gold; visitMenu sees to that.
    void see(int32_t gold) {
        if (!started) {
            started = true;
            start = lowest = gold;
        }
        lowest = std::min(lowest, gold);
    }
    // Takes the balance before and after one action. From 100 to 130 earns 30 for the source, from
    // 500 to 380 spends 120, and an unchanged balance adds no entry.
    void book(const std::string& source, int32_t before, int32_t after) {
        if (after > before) earned[source] += int64_t(after) - before;
        if (after < before) spent[source] += int64_t(before) - after;
        see(after);
    }
};

struct CalendarClaim {
    // Counted from 0, while dayOfMonth comes from the device's clock.
    int simDay;
    int dayOfMonth;
    int day;  // the calendar day claimed, 1 to 7
    std::string reward;
};

// Books, purchases and visit counts belong to one player and so to one play() call; the world,
// device and tally are borrowed and must outlive it.
class DaysPlayer {
public:
    DaysPlayer(World& world, SimulatedDevice& device, EventTally& tally, uint64_t seed)
        : world_(world), device_(device), tally_(tally), driver_(world), planner_(seed ^ kPlannerSalt) {}

    void playDay(int day);
    std::string json(int days, uint64_t seed, const EventCounter& events) const;

private:
    KeyValueStore& store() const { return world_.store(); }
    int32_t gold() const { return store().getInt(profile::kGold); }
    // The scene alone is not enough: the steps of a visit look up objects of the menu, so its GUI
    // must exist too.
    bool inMenu() const { return world_.activeScene() == names::kSceneMenu && world_.find(names::kGui); }
    float cameraX() const;
    void frames(int n) { driver_.runFrames(uint64_t(n)); }
    bool runUntil(const std::function<bool()>& done, int cap) {
        return driver_.runUntil(done, uint64_t(cap));
    }
    bool tap(std::string_view name);
    bool shownAtHome(std::string_view name) const;
    void goTo(float screenX);

    void visitMenu(bool firstOfDay);
    void answerRatingPrompt();
    void claimCalendar();
    void claimGift();
    void takeSocialBonus();
    void watchGoldVideo();
    void claimAchievements();
    void buyUpgrades();
    void buySkin();
    void playMatch();
    void waitForVideo();

    World& world_;
    SimulatedDevice& device_;
    EventTally& tally_;
    HeadlessDriver driver_;
    Random planner_;
    int simDay_ = 0;
    GoldBook gold_;
    std::vector<CalendarClaim> calendar_;
    std::map<std::string, int> upgradesBought_;
    std::vector<int> skinsBought_;
    int matches_ = 0, visits_ = 0, matchesMissed_ = 0;
};

// The menu's screens lie side by side along x, so the camera's x tells which one is showing.
float DaysPlayer::cameraX() const {
    const GameObject* camera = world_.find(names::kMainCamera).get();
    return camera ? camera->position().x : 0;
}

// A press on the object's point of the screen, the lift, and frames until the click is dispatched.
bool DaysPlayer::tap(std::string_view name) {
    const GameObject* o = world_.find(name).get();
    Camera* camera = world_.render().mainCamera();
    if (!o || !camera) return false;
    const Vec3 p = camera->worldToScreenPoint(o->position());
    const Vec2 size = world_.input().screenSize();
    // Behind the camera or off the screen there is nothing to press. True means only that the
    // press was made; callers check the gold or the profile to learn whether it worked.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) return false;
    const uint64_t at = driver_.framesRun();
    // The pointer is down on frame `at` alone and up from then on. The values are captured by copy
    // because the driver keeps the script after this call returns.
    driver_.setInputScript([at, p](uint64_t f, Input& in) { in.setPointer(f == at, {p.x, p.y}); });
    frames(2 + kDispatchFrames);
    return true;
}

// The offers and panels that show themselves at their holder's place.
bool DaysPlayer::shownAtHome(std::string_view name) const {
    const GameObject* o = world_.find(name).get();
    return o && o->localPosition() == Vec3::zero();
}

// Taps the tab that leads to the wanted screen, or does nothing when the camera is already there.
// The calendar has no case here, which is why claimCalendar works only when the menu opens on it.
void DaysPlayer::goTo(float screenX) {
    if (cameraX() == screenX) return;
    if (screenX == menu::kPlayScreenX) tap(menu::kPlayTab);
    if (screenX == menu::kShopScreenX) tap(menu::kShopTab);
    if (screenX == menu::kUpgradeScreenX) tap(menu::kUpgradeTab);
    if (screenX == menu::kSkinScreenX) tap(menu::kSkinTab);
    if (screenX == menu::kAchievementScreenX) {
        // The achievements button is reached from the play screen, so the trip takes two taps.
        goTo(menu::kPlayScreenX);
        tap(menu::kAchievementsButton);
    }
}

void DaysPlayer::playDay(int day) {
    simDay_ = day;
    // Set outright from the day number, not advanced from the day before, so each day starts at
    // the same hour however many matches the last one held.
    device_.setUtcTicks(SimulatedDevice::ticksAt(2026, 1, 28, kLaunchHour) +
                        day * SimulatedDevice::kTicksPerDay);
    // Each day the game starts afresh from its first scene.
    if (world_.activeScene() != names::kSceneFirst) world_.loadScene(names::kSceneFirst);
    frames(1);
    runUntil([&] { return inMenu(); }, kLaunchFrameCap);
    const int matches = planner_.range(kFewestMatches, kMostMatches);
    // One more visit than matches: with 3 matches the player visits, plays three times with a
    // visit after each, and stops at m == 3. The last visit can spend the last match's reward. A
    // match that does not lead back to the menu ends the day early.
    for (int m = 0; m <= matches && inMenu(); ++m) {
        visitMenu(m == 0);
        if (m == matches) break;
        playMatch();
        device_.advanceSeconds(kBetweenMatches);
    }
}

// Order matters: the rating prompt is answered first, the calendar is claimed before any goTo
// moves the camera off it, and income is collected before upgrades and skins are bought. Ending on
// the play screen leaves the play button within reach.
void DaysPlayer::visitMenu(bool firstOfDay) {
    ++visits_;
    frames(kSettleFrames);
    gold_.see(gold());
    answerRatingPrompt();
    claimCalendar();
    claimGift();
    if (firstOfDay) watchGoldVideo();
    takeSocialBonus();
    claimAchievements();
    buyUpgrades();
    buySkin();
    goTo(menu::kPlayScreenX);
}

void DaysPlayer::answerRatingPrompt() {
    if (shownAtHome(names::kRateGame)) tap(menu::kNoRateButton);
}

void DaysPlayer::claimCalendar() {
    if (cameraX() != menu::kCalendarScreenX) return;
    // Read before the tap, since a claim changes the stored week day and the reward must be looked
    // up for the day that was due.
    const int due = menu::storedWeekDay(store());
    const int32_t before = gold();
    const int32_t weekDayBefore = store().getInt(profile::kWeekDay);
    tap(menu::dayButton(due));
    // The week day is the proof of a claim, not the gold, because a skin day need not change the
    // balance.
    if (store().getInt(profile::kWeekDay) == weekDayBefore) return;  // nothing was claimed
    const menu::CalendarDay reward = menu::calendarDay(due);
    gold_.book("calendar", before, gold());
    // A skin day shows the won skin first: "showSkin" holds it.
    calendar_.push_back({simDay_, device_.localDayOfMonth(), due,
                         reward.skin ? "skin " + std::to_string(store().getInt(profile::kShowSkin))
                                     : std::to_string(reward.gold) + " gold"});
}

void DaysPlayer::claimGift() {
    if (!world_.find(menu::kDailyButton)) return;
    goTo(menu::kPlayScreenX);
    // Read after the change of screen, so the difference covers the tap on the gift alone.
    const int32_t before = gold();
    tap(menu::kDailyButton);
    gold_.book("daily_gift", before, gold());
}

void DaysPlayer::takeSocialBonus() {
    if (!world_.find(menu::kSocialBonusButton) || !world_.find(menu::kShopTab)) return;
    goTo(menu::kShopScreenX);
    const int32_t before = gold();
    tap(menu::kSocialBonusButton);
    gold_.book("social_bonus", before, gold());
}

// Waits for the video to cover the game, then for it to go. If none starts, the first wait runs
// out after 30 frames and the second ends at once, so callers may use this without knowing whether
// a video was available.
void DaysPlayer::waitForVideo() {
    // The request reaches the network at once; the video covers the game while it plays.
    runUntil([&] { return world_.services().gameCovered(); }, kSceneLoadFrameCap);
    runUntil([&] { return !world_.services().gameCovered(); }, kVideoFrameCap);
    // A few frames for the game to act on the close before callers read the balance.
    frames(3);
}

void DaysPlayer::watchGoldVideo() {
    const GameObject* video = world_.find(menu::kVideoButton).get();
    if (!video || video->position().y > 1000) return;  // gone, or moved away once it paid
    goTo(menu::kShopScreenX);
    const int32_t before = gold();
    if (!tap(menu::kVideoButton)) return;
    waitForVideo();
    gold_.book("gold_video", before, gold());
}

void DaysPlayer::claimAchievements() {
    // The list is complete before the first tap, so claims cannot disturb the search. An
    // achievement is ready when its button exists and its lock does not.
    std::vector<int> ready;
    for (int n = 1; n <= menu::kAchievementCount; ++n)
        if (world_.find(menu::achievementButton(n)) && !world_.find(menu::lockName(n))) ready.push_back(n);
    if (ready.empty()) return;
    goTo(menu::kAchievementScreenX);
    for (int n : ready) {
        const int32_t before = gold();
        tap(menu::achievementButton(n));
        gold_.book("achievements", before, gold());
    }
}

// The cheapest upgrade while it costs at most half the gold.
void DaysPlayer::buyUpgrades() {
    // With 1000 gold and a cheapest price of 400 the upgrade is bought, as 800 is within 1000;
    // with 600 left and a next price of 450 the loop stops, as 900 is not. Prices are read anew
    // each round because a purchase raises the stored level. The guard caps a visit at 64
    // purchases.
    for (int guard = 0; guard < 64; ++guard) {
        int best = 0;
        int64_t bestPrice = 0;
        for (int n = profile::kFirstSkill; n <= profile::kLastSkill; ++n) {
            const int64_t price = menu::upgradePrice(store().getInt(profile::skillKey(n)));
            // 0 stands for "none yet", so skill numbers must start above it. On equal prices the
            // lower number wins.
            if (best == 0 || price < bestPrice) best = n, bestPrice = price;
        }
        if (bestPrice * 2 > int64_t(gold())) return;
        goTo(menu::kUpgradeScreenX);
        const int32_t before = gold();
        tap(menu::kUpgradeButtons[size_t(best - 1)]);
        // Gold that did not fall means the tap bought nothing; going on would pick the same
        // upgrade again and again.
        if (gold() >= before) return;
        gold_.book("upgrades", before, gold());
        ++upgradesBought_[profile::skillKey(best)];
    }
}

// The cheapest skin not owned yet, when the gold covers it.
void DaysPlayer::buySkin() {
    const auto* collector = world_.find(names::kSkinCollector)->get<SkinCollector>();
    const int count = collector ? int(collector->skins.size()) : 0;
    int target = -1;
    // Skin 0 is never a candidate. Among equally cheap skins the one with the lowest index is
    // kept.
    for (int i = 1; i < count; ++i)
        if (store().getInt(profile::skinKey(i)) != profile::kMarked &&
            (target < 0 || menu::skinPrice(i) < menu::skinPrice(target)))
            target = i;
    if (target < 0 || gold() < menu::skinPrice(target)) return;
    goTo(menu::kSkinScreenX);
    auto* controller = world_.find(names::kGui)->get<MainMenu>();
    // Steps through the skins until the target shows, with at most `count` taps, so a button that
    // does not respond cannot hold the loop.
    for (int guard = 0; controller && controller->showSkin != target && guard < count; ++guard)
        tap(menu::kRightButton);
    // Without this check the buy button would act on whichever skin happens to be showing.
    if (!controller || controller->showSkin != target) return;
    const int32_t before = gold();
    tap(menu::kBuyButton);
    if (gold() >= before) return;
    gold_.book("skins", before, gold());
    skinsBought_.push_back(target);
}

void DaysPlayer::playMatch() {
    goTo(menu::kPlayScreenX);
    // Taken before the play tap and compared only after the match, so gold gained anywhere in
    // between is part of the split below.
    const int32_t before = gold();
    tap(menu::kPlayButton);
    if (world_.activeScene() == names::kSceneMenu && shownAtHome(menu::kCrowdOffer)) {
        // The crowd bonus is taken when a video is there to give it.
        tap(menu::kCrowdButton);
        waitForVideo();
        // Still in the menu means the offer did not lead into a match, so it is declined. The "no,
        // thanks" button ignores clicks until the menu's timer passes the delay, hence the wait.
        if (world_.activeScene() == names::kSceneMenu) {
            auto* controller = world_.find(names::kGui)->get<MainMenu>();
            runUntil([&] { return !controller || controller->timers > kNoCrowdDelay; }, 120);
            tap(menu::kNoCrowdButton);
        }
    }
    runUntil([&] { return world_.activeScene() == names::kSceneGame; }, kSceneLoadFrameCap);
    // Counted apart and left without booking, so `matches` covers only those that reached the game
    // scene.
    if (world_.activeScene() != names::kSceneGame) {
        ++matchesMissed_;
        return;
    }
    ++matches_;
    const std::string report = playWholeMatch(world_, tally_);
    std::smatch m;
    static const std::regex paid("\"receiveGold\": (-?[0-9]+)");
    // A report without the field counts as a reward of 0.
    const int32_t reward = std::regex_search(report, m, paid) ? std::stoi(m[1]) : 0;
    runUntil([&] { return inMenu(); }, kSceneLoadFrameCap);
    const int32_t after = gold();
    // The match pays its reward once; what comes on top is the doubled reward of the video.
    gold_.book("match", before, std::min<int64_t>(after, int64_t(before) + reward));
    // With 200 gold before, a reward of 50 and 300 after, the match books 50 and the video 50.
    // With 250 after, this line books nothing. The cap at `after` keeps the first part from
    // exceeding what really arrived.
    gold_.book("double_reward", std::min<int64_t>(after, int64_t(before) + reward), after);
}

std::string DaysPlayer::json(int days, uint64_t seed, const EventCounter& events) const {
    // Walks a fixed list of names rather than the book, so sources that brought nothing still
    // appear as 0 and the order stays the same. A new source name passed to book() must be added
    // to the lists below, or it is missing here.
    auto sources = [](const std::map<std::string, int64_t>& book, const std::vector<std::string>& names) {
        std::string out = "{";
        int64_t total = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            auto it = book.find(names[i]);
            const int64_t v = it == book.end() ? 0 : it->second;
            total += v;
            out += (i ? ", " : "") + jsonString(names[i]) + ": " + std::to_string(v);
        }
        return out + ", \"total\": " + std::to_string(total) + "}";
    };
    auto total = [](const std::map<std::string, int64_t>& book) {
        int64_t t = 0;
        for (const auto& [k, v] : book) t += v;
        return t;
    };
    const int32_t end = gold();
    std::string out = "{\n";
    out += "  \"days\": " + std::to_string(days) + ",\n";
    out += "  \"seed\": " + std::to_string(seed) + ",\n";
    out += "  \"menuVisits\": " + std::to_string(visits_) + ",\n";
    out += "  \"matches\": " + std::to_string(matches_) + ",\n";
    if (matchesMissed_) out += "  \"matchesNotStarted\": " + std::to_string(matchesMissed_) + ",\n";
    out += "  \"gold\": {\n";
    // The final balance may never have passed through see(), so it is compared once more.
    out += "    \"start\": " + std::to_string(gold_.start) + ", \"end\": " + std::to_string(end) +
           ", \"lowest\": " + std::to_string(std::min(gold_.lowest, end)) + ",\n";
    out += "    \"earned\": " +
           sources(gold_.earned, {"match", "double_reward", "daily_gift", "calendar", "achievements",
                                  "gold_video", "social_bonus"}) +
           ",\n";
    out += "    \"spent\": " + sources(gold_.spent, {"upgrades", "skins"}) + ",\n";
    // Zero when every change of the balance was booked to a source.
    out += "    \"unbooked\": " +
           std::to_string(int64_t(end) - gold_.start - total(gold_.earned) + total(gold_.spent)) + "\n";
    out += "  },\n";
    out += "  \"calendar\": [";
    for (size_t i = 0; i < calendar_.size(); ++i) {
        const CalendarClaim& c = calendar_[i];
        out += std::string(i ? "," : "") + "\n    {\"simDay\": " + std::to_string(c.simDay) +
               ", \"dayOfMonth\": " + std::to_string(c.dayOfMonth) +
               ", \"calendarDay\": " + std::to_string(c.day) + ", \"reward\": " + jsonString(c.reward) + "}";
    }
    out += calendar_.empty() ? "],\n" : "\n  ],\n";
    out += "  \"bought\": {\"upgrades\": {";
    bool first = true;
    for (const auto& [key, n] : upgradesBought_) {
        out += (first ? "" : ", ") + jsonString(key) + ": " + std::to_string(n);
        first = false;
    }
    out += "}, \"skins\": [";
    for (size_t i = 0; i < skinsBought_.size(); ++i) out += (i ? ", " : "") + std::to_string(skinsBought_[i]);
    out += "]},\n";
    out += "  \"events\": {";
    first = true;
    for (const auto& [name, n] : events.byName) {
        out += (first ? "" : ", ") + jsonString(name) + ": " + std::to_string(n);
        first = false;
    }
    out += "},\n";
    out += "  \"profile\": " + profileJson(store()) + "\n}";
    return out;
}

}  // namespace

// The device and the counters outlive the session's world, which reports through them: they are
// declared before it.
struct DaysSession::Parts {
    SimulatedDevice device;
    EventCounter events;
    EventTally tally;
    // Last on purpose: members are destroyed in reverse order, so the session goes first.
    GameSession session;
};

DaysSession::DaysSession(const SessionOptions& options)
    : parts_(std::make_unique<Parts>()), seed_(options.seed) {
    Parts& p = *parts_;
    // Builds the chain game, events, tally, original SDK. The old pointer must be saved in the
    // tally before it is replaced, or the chain would lead back into itself. Capturing `p` by
    // reference works because Parts lives on the heap at a fixed address.
    p.session = createSession(options, std::string(names::kSceneFirst), [&p](World& w) {
        Services& services = w.services();
        p.tally.inner = services.analytics;
        p.events.inner = &p.tally;
        services.analytics = &p.events;
        services.device = &p.device;
    });
}

// Defined here because destroying the unique_ptr needs the complete Parts type.
DaysSession::~DaysSession() = default;

const GameSession& DaysSession::session() const { return parts_->session; }

// Gives an empty string if the session did not start. A second call begins new books, but the
// world carries on and the event counts keep adding up.
std::string DaysSession::play(int days) {
    Parts& p = *parts_;
    if (!p.session.started()) return {};
    DaysPlayer player(*p.session.world, p.device, p.tally, seed_);
    for (int day = 0; day < days; ++day) player.playDay(day);
    return player.json(days, seed_, p.events);
}

}  // namespace hr
