/*
 * Plays one match by scripted pointer input and builds a JSON report of it. In each frame drive
 * sets the pointer, and once the frame has run afterFrame reads the world and copies what the
 * report needs, because the match's objects cannot be relied on after the menu has loaded. Open
 * play goes to the autopilot; the other screens are answered by taps spread over several frames.
 * Two front ends share this player: a loop with its own headless driver, and a pilot whose caller
 * runs the frames. The event tally has to be in place as the world's analytics SDK beforehand,
 * since the kind of catch is read from it.
 */
#include "sim/MatchRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "backends/local/LocalAdNetwork.h"
#include "match/MainSystem.h"
#include "match/MatchNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonString.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Text.h"
#include "services/AnalyticsLogger.h"
#include "sim/Autopilot.h"
#include "sim/SimReport.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr int kSettleFrames = 30;             // a screen pops in before the thumb taps it
constexpr int kVideoWaitFrames = 180;         // after asking for a video, before moving on
constexpr uint64_t kFrameCap = 60 * 60 * 30;  // half an hour of frames: a match that never ends stops
constexpr Vec2 kEmptySpot{0.5f, 0.12f};       // fractions of the screen: no button of any screen there
constexpr std::string_view kPlaceLabel = "t_place";
constexpr std::string_view kFarmerCatch = "gp_farmerKill";

// One entry of the report's timeline: the world's time in seconds and the match clock as text,
// which is empty for the closing "menu" entry.
struct Stage {
    std::string name;
    double time;
    std::string clock;
};

enum class Screen { Play, Pause, CrowdOffer, ExtraTimeOffer, End };

// The player's thumb on the match screens; open play goes to the autopilot.
class MatchPlayer {
public:
    MatchPlayer(World& world, const EventTally& events) : world_(world), events_(events), pilot_(world) {}

    // Notes the first stage as the match scene stands before its first frame.
    void begin();
    void drive(uint64_t frame, Input& input);
    void afterFrame(uint64_t frame, uint64_t framesRun);
    bool done() const { return done_; }
    std::string json(uint64_t framesRun);

private:
    std::string adsJson() const;
    MainSystem* system() const { return world_.find(names::kMainSystem)->get<MainSystem>(); }
    Screen screenNow(const MainSystem& ms) const;
    void actOn(Screen screen, Input& input);
    void tap(std::string_view target, Input& input);
    Vec2 pointOf(std::string_view target, const Input& input) const;
    void stage(const char* name, const MainSystem& ms);
    void observe(const MainSystem& ms, uint64_t framesRun);

    World& world_;
    const EventTally& events_;
    Autopilot pilot_;
    SimReport arena_;

    // Tapping: lift, press on the target, lift.
    int tapStep_ = 0;
    Vec2 tapAt_;
    Screen lastScreen_ = Screen::Play;
    int settle_ = 0;
    // Frames left before giving up on a video. Both video offers share it, and each sets it anew
    // when it asks.
    int wait_ = 0;
    bool askedExtraTime_ = false;
    bool askedDouble_ = false;
    bool menuTapped_ = false;
    // Names of the buttons tapped, in order; a button that had to be tapped again appears again.
    std::vector<std::string> took_;

    // What the run saw.
    bool seen_ = false;
    // The values of the previous frame, so that observe notes a stage only on the frame where a
    // value changes.
    int lastStep_ = 0, lastHt_ = 0, lastHt2_ = 0;
    bool offerSeen_ = false;
    std::vector<Stage> stages_;
    std::string end_ = "none";
    std::string place_ = "-";
    int32_t receiveGold_ = 0;
    int32_t continues_ = 0;
    // The arena report frozen on the frame the match finished; empty until then.
    std::string arenaJson_;
    bool done_ = false;
};

// What the local ads network was asked for and showed during the run.
std::string MatchPlayer::adsJson() const {
    const auto* network = dynamic_cast<const LocalAdNetwork*>(world_.services().ads);
    if (!network) return "null";
    const LocalAdNetwork::Counts& c = network->counts();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"fill\": %.2f, \"bannerShown\": %s, \"videosShown\": %d, \"videosRewarded\": %d, "
                  "\"interstitialsShown\": %d, \"extraTime\": %d}",
                  const_cast<LocalAdNetwork*>(network)->settings().fillRate,
                  network->bannerShown() ? "true" : "false", c.videoShows, c.videosRewarded,
                  c.interstitialShows, continues_);
    return buf;
}

// The order of the tests matters: a finished match is the end screen whatever else is still set,
// and an extra-time offer goes before the half-time states. The offer's object may still exist
// after the offer is withdrawn, so the timer's marker value is checked as well.
Screen MatchPlayer::screenNow(const MainSystem& ms) const {
    if (ms.stepGame == MainSystem::kFinished) return Screen::End;
    if (world_.find(match::kExtraTimeOffer) && ms.timer != MainSystem::kOfferWithdrawn)
        return Screen::ExtraTimeOffer;
    if (ms.ht2 == 1) return Screen::CrowdOffer;
    if (ms.stepGame == MainSystem::kFirstHalf && ms.ht == 2 && ms.ht2 == 0) return Screen::Pause;
    return Screen::Play;
}

// Sets the pointer for one frame. Returning early under an ad also freezes a tap under way and the
// settle and wait counts, so the 180 frames of waiting do not run down while a video plays.
void MatchPlayer::drive(uint64_t frame, Input& input) {
    // Under a full-screen ad the game is paused: the thumb waits for the ad to close.
    if (world_.services().gameCovered()) return;
    // A tap that has begun is finished before the screen is looked at again, or the finger could
    // stay down. Step 2 presses and step 1 lifts.
    if (tapStep_ > 0) {
        input.setPointer(tapStep_ == 2, tapAt_);
        --tapStep_;
        return;
    }
    MainSystem* ms = system();
    if (!ms) {
        input.setPointer(false, input.pointerPosition());
        return;
    }
    const Screen screen = screenNow(*ms);
    // A new screen restarts the count, so its first tap comes after 30 idle frames.
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        settle_ = kSettleFrames;
    }
    if (screen == Screen::Play) {
        pilot_.drive(frame, input);
        return;
    }
    // The autopilot may have left the finger down when play stopped; lift it where it is.
    input.setPointer(false, input.pointerPosition());
    if (settle_ > 0) {
        --settle_;
        return;
    }
    actOn(screen, input);
}

void MatchPlayer::actOn(Screen screen, Input& input) {
    switch (screen) {
        case Screen::Pause:
            tap("", input);
            break;
        case Screen::CrowdOffer:
            tap(match::kNoCrowdButton, input);  // retried until the second half starts
            break;
        case Screen::ExtraTimeOffer:
            // The video is asked for once. If the offer is still up after 180 more uncovered
            // frames, it is declined, and since the count stays at or below zero the refusal is
            // repeated until the offer goes.
            if (!askedExtraTime_) {
                askedExtraTime_ = true;
                tap(match::kGetItButton, input);
                wait_ = kVideoWaitFrames;
            } else if (--wait_ <= 0) {
                tap(match::kNoThanksButton, input);  // the video never came back
            }
            break;
        case Screen::End:
            // The wait starts even when there is no double-gold button to tap, so the way to the
            // menu is the same with or without the offer.
            if (!askedDouble_) {
                askedDouble_ = true;
                tap(match::kDoubleGoldButton, input);
                wait_ = kVideoWaitFrames;
            } else if (!menuTapped_ && --wait_ <= 0) {
                menuTapped_ = true;
                tap(match::kMenuButton, input);
            }
            break;
        case Screen::Play:
            break;
    }
}

// Where to press for a target, in screen pixels. An empty name, a missing object or a missing
// camera gives the empty spot: on a 1000 by 2000 screen that is (500, 240).
Vec2 MatchPlayer::pointOf(std::string_view target, const Input& input) const {
    const Vec2 size = input.screenSize();
    const Vec2 empty{size.x * kEmptySpot.x, size.y * kEmptySpot.y};
    GameObject* o = target.empty() ? nullptr : world_.find(target).get();
    Camera* camera = world_.render().mainCamera();
    if (!o || !camera) return empty;
    const Vec3 p = camera->worldToScreenPoint(o->position());
    return {p.x, p.y};
}

// Starts a tap with the finger up, so that the press on the next frame counts as a new one. An
// empty target taps the empty spot and is not recorded; a named target that is not in the world
// starts nothing, and the caller may try again next frame.
void MatchPlayer::tap(std::string_view target, Input& input) {
    if (!target.empty()) {
        if (!world_.find(target)) return;
        took_.emplace_back(target);
    }
    tapAt_ = pointOf(target, input);
    input.setPointer(false, tapAt_);
    tapStep_ = 2;  // press next frame, lift the one after
}

// Prefers the clock text on the screen, and works it out from the game timer when the label is
// missing.
void MatchPlayer::stage(const char* name, const MainSystem& ms) {
    const GameObject* clock = world_.find(match::kTimerLabel).get();
    const auto* label = clock ? clock->get<TextMesh>() : nullptr;
    stages_.push_back({name, world_.time().time, label ? label->text : MainSystem::clockText(ms.gameTimer)});
}

void MatchPlayer::begin() {
    if (MainSystem* ms = system()) {
        seen_ = true;
        stage("first_half", *ms);
    }
}

void MatchPlayer::afterFrame(uint64_t frame, uint64_t framesRun) {
    pilot_.afterFrame(frame);
    // Any scene other than the match ends the run, and nothing of the match is read from here on.
    if (world_.activeScene() != names::kSceneGame) {
        stages_.push_back({"menu", world_.time().time, ""});
        done_ = true;
        return;
    }
    MainSystem* ms = system();
    if (!ms) return;
    observe(*ms, framesRun);
    // Without a menu scene to go to, the run ends at the menu button.
    if (menuTapped_ && tapStep_ == 0 && !world_.hasScene(names::kSceneMenu)) done_ = true;
}

void MatchPlayer::observe(const MainSystem& ms, uint64_t framesRun) {
    if (!seen_) {
        seen_ = true;
        stage("first_half", ms);
    }
    // The arena is sampled only while the match is on, so the end screen does not alter its
    // figures.
    if (ms.stepGame != MainSystem::kFinished) arena_.observe(world_);
    if (ms.ht != lastHt_ && ms.ht == 1) stage("half_time_announcement", ms);
    if (ms.ht != lastHt_ && ms.ht == 2) stage("half_time", ms);
    if (ms.ht2 != lastHt2_ && ms.ht2 == 1) stage("crowd_offer", ms);
    const bool offerShown = world_.find(match::kExtraTimeOffer) && ms.timer != MainSystem::kOfferWithdrawn &&
                            ms.stepGame == MainSystem::kSecondHalf;
    if (offerShown && !offerSeen_) stage("extra_time_offer", ms);
    // Latched, so the offer enters the timeline once even if it disappears and returns.
    offerSeen_ = offerSeen_ || offerShown;
    if (ms.stepGame != lastStep_) {
        if (ms.stepGame == MainSystem::kSecondHalf) stage("second_half", ms);
        if (ms.stepGame == MainSystem::kExtraTime) stage("extra_time", ms);
        if (ms.stepGame == MainSystem::kFinished) {
            stage("finished", ms);
            // The timer is tested first: below zero is a timeout even if a farmer's catch was
            // recorded. With time left, the tally tells a farmer from a bot.
            end_ = ms.gameTimer < 0 ? "timeout" : events_.farmerCatch ? "caught_by_farmer" : "caught_by_bot";
            arenaJson_ = arena_.json(world_, framesRun);
        }
    }
    lastStep_ = ms.stepGame;
    lastHt_ = ms.ht;
    lastHt2_ = ms.ht2;
    // Copied every frame, because json may run after the match scene has gone.
    receiveGold_ = ms.receiveGold;
    continues_ = ms.continues;
    if (const GameObject* label = world_.find(kPlaceLabel).get())
        if (const auto* text = label->get<TextMesh>()) place_ = text->text;
}

std::string MatchPlayer::json(uint64_t framesRun) {
    // A match that never finished has no frozen report, so the arena is written as it stands now.
    // The closing brace and the blanks before it are then cut off to append more fields: "{ "a": 1
    // }" becomes "{ "a": 1", and the last line of this method closes the object again.
    std::string out = arenaJson_.empty() ? arena_.json(world_, framesRun) : arenaJson_;
    while (!out.empty() && out.back() != '}') out.pop_back();
    if (!out.empty()) out.pop_back();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    char buf[160];
    out += ",\n  \"stages\": [";
    for (size_t i = 0; i < stages_.size(); ++i) {
        // One stage has to fit in 159 characters; snprintf cuts off anything longer.
        std::snprintf(buf, sizeof buf, "%s\n    {\"stage\": %s, \"time\": %.3f, \"clock\": %s}", i ? "," : "",
                      jsonString(stages_[i].name).c_str(), stages_[i].time,
                      jsonString(stages_[i].clock).c_str());
        out += buf;
    }
    out += stages_.empty() ? "],\n" : "\n  ],\n";
    out += "  \"end\": " + jsonString(end_) + ",\n";
    out += "  \"place\": " + jsonString(place_) + ",\n";
    out += "  \"receiveGold\": " + std::to_string(receiveGold_) + ",\n";
    out += "  \"took\": [";
    for (size_t i = 0; i < took_.size(); ++i) out += (i ? ", " : "") + jsonString(took_[i]);
    out += "],\n";
    out += "  \"gold\": " + std::to_string(world_.store().getInt(profile::kGold)) + ",\n";
    out += "  \"ads\": " + adsJson() + ",\n";
    out += "  \"events\": " + std::to_string(events_.written) + "\n}";
    return out;
}

}  // namespace

void EventTally::checkDependenciesAsync(DependencyCallback onComplete) {
    if (inner) inner->checkDependenciesAsync(std::move(onComplete));
}

void EventTally::logEvent(std::string_view name) {
    note(name);
    if (inner) inner->logEvent(name);
}

void EventTally::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    note(name);
    if (inner) inner->logEvent(name, parameters);
}

// Runs before the event is passed on and counts it even when there is no inner SDK. The catch flag
// is never cleared here, so a tally serves one match.
void EventTally::note(std::string_view name) {
    ++written;
    farmerCatch = farmerCatch || name == kFarmerCatch;
}

std::string playWholeMatch(World& world, const EventTally& events) {
    HeadlessDriver driver(world);
    MatchPlayer player(world, events);
    driver.setInputScript([&](uint64_t frame, Input& input) { player.drive(frame, input); });
    player.begin();
    // At the cap of 108,000 frames the report is still returned, with "none" as the end if the
    // match had not finished.
    for (uint64_t f = 0; f < kFrameCap && !player.done(); ++f) {
        driver.runFrame();
        player.afterFrame(f, driver.framesRun());
    }
    return player.json(driver.framesRun());
}

// Keeps MatchPlayer, which is local to this file, out of the header.
struct WholeMatchPilot::Player {
    MatchPlayer player;
};

WholeMatchPilot::WholeMatchPilot(World& world, const EventTally& events)
    : player_(std::make_unique<Player>(Player{MatchPlayer(world, events)})) {
    player_->player.begin();
}

// Defined here because unique_ptr needs the complete Player type to delete it.
WholeMatchPilot::~WholeMatchPilot() = default;

void WholeMatchPilot::drive(uint64_t frame, Input& input) { player_->player.drive(frame, input); }

void WholeMatchPilot::afterFrame(uint64_t frame) {
    // Callers may go on running frames after the end; without this check each one would add
    // another "menu" stage.
    if (player_->player.done()) return;
    player_->player.afterFrame(frame, ++framesRun_);
}

bool WholeMatchPilot::done() const { return player_->player.done(); }

std::string WholeMatchPilot::report() { return player_->player.json(framesRun_); }

void prepareWholeMatch(World& world, EventTally& events) {
    // The old SDK is saved before it is replaced. Doing this twice with the same tally would make
    // it its own inner SDK, and logging would recurse without end.
    events.inner = world.services().analytics;
    world.services().analytics = &events;
    // The first scene's logger, which lives on through every scene.
    world.create("AnalyticsLogger").add<AnalyticsLogger>();
}

}  // namespace hr
