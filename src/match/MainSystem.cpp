/*
 * Runs a match as a state machine over stepGame, advanced from Update. gameTimer drives the
 * stages: near the midpoint the announcement and then the pause take over, a button or a video
 * reward calls startSecondHalf, and when the clock runs out endOfPeriod offers extra time or
 * finishes. The field timer is both a countdown and a marker, so its special values steer
 * endOfPeriod. Taps are handled before the clock in each frame. GameFinished pays the gold and
 * keeps the amount in receiveGold, which Reward2x needs to pay it again.
 */
#include "match/MainSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/Controll.h"
#include "match/MatchNames.h"
#include "match/MatchReports.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/Buttons.h"
#include "presentation/SceneOps.h"
#include "presentation/Visuals.h"
#include "services/AdsLink.h"
#include "state/Gold.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
using namespace match;

namespace {

ObjectRef mainCameraObject(World& w) {
    Camera* camera = w.render().mainCamera();
    return camera ? camera->gameObject().ref() : ObjectRef{};
}

void setFill(World& w, float fill) {
    if (GameObject* circle = w.find(kOfferCircle).get())
        if (auto* image = circle->get<Image>()) image->fillAmount = fill;
}

}  // namespace

// ---------------------------------------------------------------- scene start

void MainSystem::Awake() {
    World& w = world();
    // Both match counters in one update, so another program on the profile cannot get in between.
    w.store().update([this](KeyValueStore& store) {
        addSaturated(store, profile::kNumLvlPlayer, 1);
        firstGame = store.getInt(profile::kFirstGame);
        // The stored value climbs by one per match and stops once it reaches 4, while firstGame
        // keeps the value from before the increase.
        if (firstGame <= 3) store.setInt(profile::kFirstGame, firstGame + 1);
    });
    reportStart();

    Hero = w.find(names::kHero);
    timer = 1;
    // Must be taken before Update starts lowering gameTimer; with the default 120 s it is 60.
    halfTime = gameTimer * 0.5f;
    t_timer = w.find(kTimerLabel);

    presentation::moveByName(w, kExtraTimeBackdrop, {0, kHideDistance, 0});

    ads::sendToAds(w, messages::kShowBanner);
}

// ---------------------------------------------------------------- every frame

void MainSystem::Update() {
    World& w = world();
    const float dt = w.deltaTime();
    if (w.input().pointerDown()) handleTap();

    timerMetrica += dt;

    boostTimer -= dt;
    if (boostTimer < 0) dropBoost();

    if (gameObject().position().y == kDoubleGoldHeight) {
        // The height is reset before paying, so the same signal is not acted on again in the next
        // frame.
        gameObject().setPosition(Vec3::zero());
        Reward2x();
    }

    gameTimer -= dt;
    TimeConvert();

    // With a 120 s match the announcement starts below 65 s and the pause below 60 s. Both run
    // every frame until stepGame changes, and in this order, since the pause screen needs the ht
    // value that the announcement sets.
    if (stepGame == kFirstHalf && gameTimer < halfTime + kAnnounceSeconds) halfTimeAnnouncement();
    if (stepGame == kFirstHalf && gameTimer < halfTime) halfTimePause();
    if (gameTimer < 0 && stepGame >= kSecondHalf) endOfPeriod();
}

void MainSystem::handleTap() {
    World& w = world();
    if (ObjectRef button = presentation::buttonUnderPointer(w)) pressButton(*button);
    if (tutorBool == 0) dismissTutorial();
}

void MainSystem::pressButton(GameObject& button) {
    World& w = world();
    presentation::restartClickEffect(button);
    if (auto* sound = gameObject().get<AudioSource>()) sound->play();

    const std::string& name = button.name();
    if (name == kNoThanksButton) {
        GameFinished();
    } else if (name == kGetItButton) {
        // Puts the countdown far from zero and above the range that redraws the circle, so the
        // match does not end while the video is awaited.
        timer = kOfferClosed;
        setFill(w, 1);
        ads::sendToAds(w, messages::kShowRewarded, ads::kVideoExtraTime);
    } else if (name == kMenuButton) {
        setTimeScale(1);
        ads::sendToAds(w, messages::kShowInterstitial, std::string(messages::kReasonToMainMenu));
        w.loadScene(names::kSceneMenu);
    } else if (name == kDoubleGoldButton) {
        timer = kOfferClosed;
        ads::sendToAds(w, messages::kShowRewarded, ads::kVideoDoubleGold);
    } else if (name == kCrowdButton) {
        ads::sendToAds(w, messages::kShowRewarded, ads::kVideoCrowdBonus);
    } else if (name == kNoCrowdButton && ht2 == 1) {
        // Reached only while the offer is open; startSecondHalf then sets ht2 to 2, so a repeated
        // press does nothing.
        ads::sendToAds(w, messages::kShowInterstitial, std::string(messages::kReasonHalfTime));
        startSecondHalf();
    }
}

void MainSystem::dismissTutorial() {
    auto* hero = Hero->get<Controll>();
    if (!hero) return;
    hero->StartedGame = true;
    // The hero sets out with a handful of pets among rivals of up to 18: it runs its first
    // seconds under a shield, so that the first rival it meets cannot end the match at once.
    hero->iShield = std::max(hero->iShield, kStartShieldSeconds);
    presentation::removeByName(world(), kTutorial, kTutorialFade);
    tutorBool = 1;
}

void MainSystem::dropBoost() {
    World& w = world();
    Random& random = w.random();
    std::vector<ObjectRef> points = w.findAllWithTag(tags::kItemRespawn);
    boostTimer = 0;
    if (!points.empty() && !BootsPrefabs.empty()) {
        // The scene holds at least kBoostPoints spawn points; a smaller one draws over what it has.
        const int last = std::min(kBoostPoints, static_cast<int>(points.size())) - 1;
        const ObjectRef point = points[static_cast<size_t>(random.range(0, last))];
        const ObjectRef prefab =
            BootsPrefabs[static_cast<size_t>(random.range(0, static_cast<int>(BootsPrefabs.size()) - 1))];
        ObjectRef boost = w.instantiate(prefab, point->position(), gameObject().rotation());
        const float dx = random.range(-kBoostScatter, kBoostScatter);
        const float dz = random.range(-kBoostScatter, kBoostScatter);
        boost->translateWorld({dx, 0, dz});
    }
    // Set even when nothing could be dropped, so the next attempt waits 3, 4 or 5 s instead of
    // coming on the next frame.
    boostTimer = static_cast<float>(random.range(kBoostDelayMin, kBoostDelayMax));
}

// ---------------------------------------------------------------- clock and half time

std::string MainSystem::clockText(float seconds) {
    if (seconds < 0) return "0:00";
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    // Both parts round down: 65.9 s gives minute 1 and second 5, shown as 1:05, and the last
    // fraction of a second shows 0:00.
    const int secs = static_cast<int>(std::floor(seconds)) - 60 * minutes;
    return std::to_string(minutes) + ":" + (secs <= 9 ? "0" : "") + std::to_string(secs);
}

void MainSystem::TimeConvert() { presentation::showText(t_timer, clockText(gameTimer)); }

void MainSystem::halfTimeAnnouncement() {
    World& w = world();
    if (ht == 0) {
        presentation::spawnScreen(w, halfTimeGo, mainCameraObject(w), kAnnouncement);
        ht = 1;
    }
    // Update still calls this during the pause, after the announcement was told to go; ht at 2
    // ends the countdown text. At 64.3 s the text is 4 sec.
    if (ht != 2) {
        // The seconds part of the remaining time: equal to the seconds to half time when half
        // time falls on a whole minute.
        const int secs =
            static_cast<int>(std::floor(gameTimer)) - 60 * static_cast<int>(std::floor(gameTimer / 60.0f));
        presentation::showText(w.find(kHalfTimeCountdown), std::to_string(secs) + " sec");
    }
}

void MainSystem::halfTimePause() {
    World& w = world();
    // Repeated in each frame of the pause, so it stops the field again after the single frame
    // released below.
    setTimeScale(0);
    if (ht == 1) {
        presentation::spawnScreen(w, tapToContinue, mainCameraObject(w), kPauseScreen);
        presentation::removeByName(w, kAnnouncement);
        ht = 2;
    }
    if (w.input().pointerDown() && ht2 == 0) {
        ht2 = 1;
        // Lets this one frame run, as the field froze before the tap.
        setTimeScale(1);
        presentation::spawnScreen(w, rewardCrowdGame, mainCameraObject(w), kCrowdOffer);
    }
}

void MainSystem::startSecondHalf() {
    World& w = world();
    setTimeScale(1);
    stepGame = kSecondHalf;
    // Marks the extra-time offer as still to be made, for endOfPeriod to find when the clock runs
    // out.
    timer = kOfferPending;
    presentation::removeByName(w, kPauseScreen);
    presentation::removeByName(w, kCrowdOffer);
    ht2 = 2;
}

void MainSystem::GetRewardCrowd() {
    // Comes first, so the match goes on even when the hero has no Controll to receive the pets.
    startSecondHalf();
    if (auto* hero = Hero->get<Controll>()) {
        hero->countPet += kCrowdBonusPets;
        hero->StartCreateMinion();
    }
}

// ---------------------------------------------------------------- end of a period

void MainSystem::endOfPeriod() {
    World& w = world();
    // The subtraction below moves timer off the marker, so later frames do not make the offer
    // again.
    if (timer == kOfferPending) offerExtraTime();
    // Applies only below 5 s, so the circle stays as it is for the first 0.113 s; at 2.5 s it is
    // half full.
    if (timer < kOfferSeconds) setFill(w, std::max(0.0f, timer / kOfferSeconds));
    // Unscaled time, because offerExtraTime has set the time scale to 0.
    timer -= w.time().unscaledDeltaTime;
    if (timer < 0 || stepGame == kExtraTime) {
        if (stepGame == kExtraTime) setTimeScale(0);
        GameFinished();
    }
    if (gameObject().position().y == kExtraTimeHeight) grantExtraTime();
}

void MainSystem::offerExtraTime() {
    World& w = world();
    setTimeScale(0);
    presentation::moveByName(w, kExtraTimeBackdrop, {0, -kHideDistance, 0});
    ObjectRef offer = presentation::spawnScreen(w, ExtraTime, w.find(names::kGui), kExtraTimeOffer);
    if (!ads::rewardVideoReady(w)) {
        // With no video to show, the offer is moved out of view and the negative timer makes
        // endOfPeriod finish the match in the same call.
        offer->translateWorld({0, -kHideDistance, 0});
        timer = kOfferWithdrawn;
    }
}

void MainSystem::grantExtraTime() {
    World& w = world();
    continues = 1;
    setTimeScale(1);
    stepGame = kExtraTime;
    gameTimer = halfTime;
    presentation::moveByName(w, kExtraTimeBackdrop, {0, kHideDistance, 0});
    presentation::removeByName(w, kExtraTimeOffer);
    // Leaves the height that signalled the grant for one that matches neither watched value, so
    // extra time is not granted twice.
    gameObject().setPosition({0, -1, 0});
}

// ---------------------------------------------------------------- the end

void MainSystem::GameFinished() {
    // Rivals reaching the hero in the same step each report the end: the match finishes once,
    // with one end screen, one reward and one report.
    if (stepGame == kFinished) return;
    World& w = world();
    KeyValueStore& store = w.store();
    reportFinish();
    presentation::removeByName(w, kExtraTimeBackdrop);
    presentation::removeByName(w, kExtraTimeOffer);
    presentation::spawnScreen(w, EndLevel, w.find(names::kGui), names::kEndLevel);

    auto* hero = Hero->get<Controll>();
    const int scoreAll = hero ? hero->scoreAll : 0;
    // The fraction is dropped: a score of 10 pays 2. Without a hero component the reward is 0.
    receiveGold = static_cast<int32_t>(static_cast<float>(scoreAll) * kRewardShare);
    presentation::showText(w.find(kYourCoins), std::to_string(receiveGold));
    // The reward and the record in one update: both are kept, or neither.
    store.update([&](KeyValueStore& s) {
        addGold(s, receiveGold);
        if (hero && hero->countPet > s.getInt(profile::kMaxPet)) s.setInt(profile::kMaxPet, hero->countPet);
    });

    t_timer->translateWorld({0, kHideTimerDistance, 0});
    stepGame = kFinished;
    timer = kOfferClosed;
}

void MainSystem::Reward2x() {
    World& w = world();
    setTimeScale(1);
    // Widened to 64 bits before doubling, as twice a large 32-bit amount would overflow. With 40
    // earned it shows 80 while only another 40 is added, GameFinished having paid the first.
    presentation::showText(w.find(kYourCoins), std::to_string(int64_t(receiveGold) * 2));
    addGold(w.store(), receiveGold);
    w.loadScene(names::kSceneMenu);
}

// ---------------------------------------------------------------- helpers

void MainSystem::setTimeScale(float scale) { world().time().timeScale = scale; }

void MainSystem::reportStart() { match::reportLevelStart(world().store().getInt(profile::kNumLvlPlayer)); }

void MainSystem::reportFinish() {
    match::reportLevelFinish(world().store().getInt(profile::kNumLvlPlayer), static_cast<int>(timerMetrica),
                             continues);
}

}  // namespace hr
