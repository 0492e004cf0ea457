/*
 * Links game requests to the ads SDK and turns its notifications into rewards. Awake first settles
 * which controller serves, then subscribes, then requests the first ads. A rewarded request leaves
 * its code in paramReward and starts a show; the grant and close handlers meet through three
 * flags, and whichever comes second calls payOut, which pays by that code. A payout also restarts
 * the game timer that holds back interstitials requested by message. Methods that reach the SDK do
 * nothing when there is none.
 */
#include "services/ads_go.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

// Menu objects the payouts of codes 3 and 4 touch.
constexpr std::string_view kCrowdOfferPanel = "rewardCrowdUp";
constexpr std::string_view kPlayButton = "b_play";
constexpr std::string_view kVideoButton = "b_video";

const char* trueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// Only the three settings are copied. The timer, reward code, show flags and tokens start from
// their defaults, so the copy cannot unsubscribe the original's handlers.
ads_go::ads_go(const ads_go& other)
    : Behaviour(other),
      showBanner(other.showBanner),
      delayADS(other.delayADS),
      redirectToScene(other.redirectToScene) {}

ads_go::~ads_go() { unsubscribe(); }

void ads_go::messages(MessageTable<ads_go>& t) {
    t.on(std::string(messages::kShowRewarded), &ads_go::ShowRewarded);
    // The cast picks the overload that takes a text, which is the one that applies the delay; the
    // overload without arguments shows at once.
    t.on(std::string(messages::kShowInterstitial),
         static_cast<void (ads_go::*)(const std::string&)>(&ads_go::ShowInterstitial));
    t.on(std::string(messages::kShowBanner), &ads_go::ShowBanner);
    t.on(std::string(messages::kHideBanner), &ads_go::HideBanner);
}

AdsSdk* ads_go::sdk() const { return world().services().ads; }

// ---------------------------------------------------------------- life

void ads_go::Awake() {
    if (!checkOtherADS()) {
        // The controller in service keeps serving; this copy asks for nothing and loads nothing.
        duplicate_ = true;
        return;
    }
    gameObject().dontDestroyOnLoad();
    subscribe();
    if (showBanner) LoadBanner(BannerPosition::Bottom);
    LoadInterstitialAds();
    LoadRewardedAds();
}

// Decides by name who serves: this object steps aside as "qwe", and if "ADS" can still be found,
// another object holds the name and this one is destroyed. Otherwise it takes the name back, which
// sendToAds and rewardVideoReady need to find it.
bool ads_go::checkOtherADS() {
    GameObject& self = gameObject();
    // Renamed first, so that the look-up cannot find this very object.
    self.setName(kDuplicateName);
    if (world().find(names::kAds)) {
        self.destroy();
        return false;
    }
    self.setName(std::string(names::kAds));
    return true;
}

void ads_go::Update() {
    if (duplicate_) return;
    gameTimer += world().deltaTime();
    if (loads == 0) {
        // Set before the scene is requested. The controller survives the load with loads at 1, so
        // the redirect happens once and not again in the next scene.
        loads = 1;
        if (!redirectToScene.empty()) world().loadScene(redirectToScene);
    }
}

void ads_go::OnDestroy() { unsubscribe(); }

void ads_go::subscribe() {
    AdsSdk* ads = sdk();
    if (!ads) return;
    subscribedTo_ = ads;
    AdNotifications& n = ads->notifications();
    // Braced initialisers are evaluated left to right, so a token's index is its position in this
    // list. Adding, removing or moving an entry means changing the indexes in unsubscribe() to
    // match.
    tokens_ = {
        n.rewardedVideoAvailabilityChanged.subscribe(
            [this](bool a) { OnRewardedVideoAvailabilityChanged(a); }),
        n.rewardedVideoClosed.subscribe([this] { OnRewardedVideoAdClosed(); }),
        n.rewardedVideoShowFailed.subscribe([this](const AdError& e) { OnRewardedVideoAdShowFailed(e); }),
        n.rewardedVideoClicked.subscribe([this](const AdPlacement& p) { OnRewardedVideoAdClicked(p); }),
        n.rewardedVideoEnded.subscribe([this] { OnRewardedVideoAdEnded(); }),
        n.rewardedVideoRewarded.subscribe([this](const AdPlacement* p) { RewardedVideoAdRewardedEvent(p); }),
        n.rewardedVideoStarted.subscribe([this] { OnRewardedVideoAdStarted(); }),
        n.rewardedVideoOpened.subscribe([this] { OnRewardedVideoAdOpened(); }),
        n.interstitialClosed.subscribe([this] { OnInterstitialAdClosed(); }),
        n.interstitialLoadFailed.subscribe([this](const AdError& e) { InterstitialAdLoadFailedEvent(e); }),
        n.interstitialClicked.subscribe([this] { OnInterstitialAdClicked(); }),
        n.interstitialOpened.subscribe([this] { OnInterstitialAdOpen(); }),
        n.bannerLoadFailed.subscribe([this](const AdError& e) { BannerAdLoadFailedEvent(e); }),
        n.bannerLoaded.subscribe([this] { BannerAdLoadedEvent(); }),
        n.bannerClicked.subscribe([this] { OnBannerClick(); }),
    };
}

void ads_go::unsubscribe() {
    // Runs from both OnDestroy and the destructor; the pointer cleared at the end makes the second
    // call do nothing. The remembered SDK is used because it is the one that issued the tokens,
    // and no look-up through the world is needed.
    if (!subscribedTo_) return;
    AdNotifications& n = subscribedTo_->notifications();
    // The same fifteen, in the order they were subscribed.
    n.rewardedVideoAvailabilityChanged.unsubscribe(tokens_[0]);
    n.rewardedVideoClosed.unsubscribe(tokens_[1]);
    n.rewardedVideoShowFailed.unsubscribe(tokens_[2]);
    n.rewardedVideoClicked.unsubscribe(tokens_[3]);
    n.rewardedVideoEnded.unsubscribe(tokens_[4]);
    n.rewardedVideoRewarded.unsubscribe(tokens_[5]);
    n.rewardedVideoStarted.unsubscribe(tokens_[6]);
    n.rewardedVideoOpened.unsubscribe(tokens_[7]);
    n.interstitialClosed.unsubscribe(tokens_[8]);
    n.interstitialLoadFailed.unsubscribe(tokens_[9]);
    n.interstitialClicked.unsubscribe(tokens_[10]);
    n.interstitialOpened.unsubscribe(tokens_[11]);
    n.bannerLoadFailed.unsubscribe(tokens_[12]);
    n.bannerLoaded.unsubscribe(tokens_[13]);
    n.bannerClicked.unsubscribe(tokens_[14]);
    tokens_.clear();
    subscribedTo_ = nullptr;
}

// ---------------------------------------------------------------- requests

void ads_go::ShowRewarded(int code) {
    if (duplicate_) return;
    // The code reaches payReward through this field, as ShowRewardVideo ignores its argument.
    paramReward = code;
    ShowRewardVideo(code);
}

void ads_go::ShowRewardVideo(int) {
    AdsSdk* ads = sdk();
    if (duplicate_ || !ads) return;
    // The flags are reset before the SDK is called, so a notification raised during that call
    // already meets the state of the new show.
    if (IsRewardedAvailable()) {
        // A new show: whatever an earlier video left behind no longer counts.
        showPending_ = true;
        closedUnpaid_ = false;
        mRewardedVideoIsCompleted = false;
        ads->showRewardedVideo();
    } else {
        // The request is not queued: this only asks for a video, and once one has loaded the
        // player has to ask again.
        LoadRewardedAds();
    }
}

void ads_go::ShowInterstitial(const std::string&) {
    // The comparison is strict: with a delay of 60, a timer at exactly 60 still refuses. Since
    // payOut sets the timer to 0, a paid video starts the wait afresh.
    if (duplicate_ || !(gameTimer > delayADS)) return;
    ShowInterstitial();
}

void ads_go::ShowInterstitial() {
    AdsSdk* ads = sdk();
    if (duplicate_ || !ads) return;
    log::debug("Call ShowInterstitial");
    if (ads->isInterstitialReady())
        ads->showInterstitial();
    else
        LoadInterstitialAds();
}

void ads_go::ShowBanner() { DisplayBanner(); }

void ads_go::DisplayBanner() {
    if (AdsSdk* ads = sdk(); ads && !duplicate_) ads->displayBanner();
}

void ads_go::HideBanner() {
    if (AdsSdk* ads = sdk(); ads && !duplicate_) ads->hideBanner();
}

// Unlike IsRewardedAvailable, this writes no log line and answers false for a duplicate, so
// callers can ask it often.
bool ads_go::rewardReady() const {
    const AdsSdk* ads = sdk();
    return ads && !duplicate_ && ads->isRewardedVideoAvailable();
}

bool ads_go::IsInterstitialAvailable() const {
    const AdsSdk* ads = sdk();
    return ads && ads->isInterstitialReady();
}

bool ads_go::IsRewardedAvailable() const {
    const AdsSdk* ads = sdk();
    const bool available = ads && ads->isRewardedVideoAvailable();
    log::debug(std::string("IsRewardedAvailable:") + trueFalse(available));
    return available;
}

void ads_go::LoadBanner(BannerPosition position) {
    log::debug("Calling load banner.....");
    if (AdsSdk* ads = sdk(); ads && !duplicate_) ads->loadBanner(position);
}

void ads_go::LoadInterstitialAds() {
    log::debug("LoadInterstitialAds: requesting an interstitial");
    if (AdsSdk* ads = sdk(); ads && !duplicate_) ads->loadInterstitial();
}

void ads_go::LoadRewardedAds() {
    if (AdsSdk* ads = sdk(); ads && !duplicate_) ads->loadRewardedVideo(kVideoInstance);
}

// ---------------------------------------------------------------- rewarded video notifications

void ads_go::OnRewardedVideoAvailabilityChanged(bool available) {
    log::debug(std::string("RewardedVideoAvailabilityChangedEvent...:") + trueFalse(available));
}

void ads_go::OnRewardedVideoAdClosed() {
    // Grant first: the completed flag is already set, so the close pays. Close first:
    // closedUnpaid_ is set, and the grant handler pays when it comes. Without a pending show
    // neither flag leads to a payout.
    if (showPending_) {
        if (mRewardedVideoIsCompleted)
            payOut();
        else
            closedUnpaid_ = true;  // the grant may still follow the close
    }
    mRewardedVideoIsCompleted = false;
    LoadRewardedAds();
}

void ads_go::RewardedVideoAdRewardedEvent(const AdPlacement* placement) {
    // A null placement counts as no grant and leaves the show pending. A repeated grant before the
    // close merely sets the same flag again.
    if (!placement || !showPending_) return;
    if (closedUnpaid_)
        payOut();  // the close came first
    else
        mRewardedVideoIsCompleted = true;
}

// A failed show also ends the pending state, so a grant or close that still arrives for it pays
// nothing.
void ads_go::OnRewardedVideoAdShowFailed(const AdError&) {
    mRewardedVideoIsCompleted = false;
    showPending_ = false;
    closedUnpaid_ = false;
    log::debug("onRewardedVideoAdShow Failed Event...");
}

void ads_go::OnRewardedVideoAdClicked(const AdPlacement&) { log::debug("Reward click........"); }

void ads_go::OnRewardedVideoAdEnded() { log::debug("Reward video end........"); }

// Opening and starting belong to the show that ShowRewardVideo began, whose state was reset
// there; they leave a grant that already arrived in place, so a late or repeated "started"
// cannot take a watched video's reward away.
void ads_go::OnRewardedVideoAdStarted() {}

void ads_go::OnRewardedVideoAdOpened() {}

// Clears the flags before paying, so a further grant or close finds no pending show. The code is
// passed on before it is zeroed, and 0 matches no branch of payReward.
void ads_go::payOut() {
    showPending_ = false;
    closedUnpaid_ = false;
    mRewardedVideoIsCompleted = false;
    gameTimer = 0;
    LoadRewardedAds();
    payReward(paramReward);
    paramReward = 0;
}

// Targets are looked up by name when the reward is paid, so they come from the scene loaded at
// that moment. An unknown code changes nothing.
void ads_go::payReward(int code) {
    World& w = world();
    if (code == ads::kVideoCrowdBonus) {
        if (auto* receiver = w.find(names::kMainSystem)->get<CrowdRewardReceiver>())
            receiver->GetRewardCrowd();
    } else if (code == ads::kVideoNextMatchCrowd) {
        // The bonus of 20 and the weekly flag go through the profile store, since they must
        // outlast the menu scene; both are written before the game scene is requested.
        w.store().setInt(profile::kCrowdBonus, kNextMatchCrowd);
        if (ObjectRef panel = w.find(kCrowdOfferPanel)) panel->translateLocal({0, kAwayDistance, 0});
        if (ObjectRef play = w.find(kPlayButton)) play->destroy();
        w.store().setInt(profile::kWeeklyStart, 1);
        w.loadScene(names::kSceneGame);
    } else if (code == ads::kVideoMenuGold) {
        if (ObjectRef gui = w.find(names::kGui)) {
            gui->sendMessage(messages::kSetGold, kMenuGoldReward);
            gui->sendMessage(messages::kGoldEffect);
        }
        // The button is moved far off rather than destroyed, so it can still be found by name.
        if (ObjectRef button = w.find(kVideoButton))
            button->setPosition({0, kVideoButtonAway, kVideoButtonAway});
    } else if (code == ads::kVideoDoubleGold) {
        // Codes 2 and 1 call no component: the payout here is just the position given to the main
        // object, y = 5 for double gold and y = 1 for extra time. The two heights must stay
        // distinct.
        if (ObjectRef ms = w.find(names::kMainSystem)) ms->setPosition({0, 5, 0});
    } else if (code == ads::kVideoExtraTime) {
        if (ObjectRef ms = w.find(names::kMainSystem)) ms->setPosition({0, 1, 0});
    }
}

// ---------------------------------------------------------------- other notifications

void ads_go::OnInterstitialAdClosed() {
    log::debug("OnInterstitialAdClosed.........");
    // Requests the next one straight away, so that a later ShowInterstitial can find it ready.
    LoadInterstitialAds();
}

// Nothing is retried here; the next ShowInterstitial that finds none ready requests a load.
void ads_go::InterstitialAdLoadFailedEvent(const AdError&) {}

void ads_go::OnInterstitialAdClicked() {}

void ads_go::OnInterstitialAdOpen() {}

void ads_go::BannerAdLoadFailedEvent(const AdError& error) {
    log::debug("BannerAdLoadFailedEvent: the banner failed to load, code " + std::to_string(error.code) +
               ", description " + error.description);
}

// Only logs, whatever the text says; asking the SDK to display the banner is left to
// DisplayBanner.
void ads_go::BannerAdLoadedEvent() { log::debug("Calling show banner....."); }

void ads_go::OnBannerClick() {}

}  // namespace hr
