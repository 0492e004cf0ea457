#pragma once
// The advertising controller on "ADS", the game's only link to the ads-mediation SDK. One
// controller serves the whole run: it survives scene loads, and a later copy removes itself at
// once. It shows the banner when asked, gates interstitials behind `delayADS` seconds of game time,
// and plays rewarded videos, paying the reward chosen by the code of the request in the scene that
// is loaded when the video pays out.
//
// A video pays exactly once, and only when the SDK has granted its reward and closed it, in
// either order: networks send "reward granted" before or after "closed". A grant with no video
// being shown, or a second grant or close, pays nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/AdsSdk.h"
#include "services/AdsLink.h"

namespace hr {

class ads_go : public Behaviour<ads_go>, public RewardedVideoSource {
public:
    // The instance the rewarded videos are asked of, and the object names the payouts look up.
    static constexpr const char* kVideoInstance = "0";
    static constexpr const char* kDuplicateName = "qwe";
    static constexpr int kMenuGoldReward = 5000;
    static constexpr int32_t kNextMatchCrowd = 20;
    static constexpr float kAwayDistance = 999.0f;
    static constexpr float kVideoButtonAway = 9999.0f;

    bool showBanner = false;                 // request a banner when the controller starts
    float delayADS = 0;                      // s of game time before an interstitial may show
    std::string redirectToScene;             // loaded on the controller's first frame when not empty
    bool mRewardedVideoIsCompleted = false;  // the SDK granted the reward of the video now showing
    float gameTimer = 0;                     // game time since start or since the last paid video
    int paramReward = 0;                     // reward code of the last requested video; 0 after a payout
    int loads = 0;                           // 1 once the first frame has run

    ads_go() = default;
    // A copy is a fresh controller: it holds none of the original's subscriptions.
    ads_go(const ads_go& other);
    ~ads_go() override;

    static void messages(MessageTable<ads_go>& t);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- requests of the game ---
    void ShowRewarded(int code);
    void ShowInterstitial(const std::string& reason);
    void ShowBanner();
    void HideBanner();
    bool rewardReady() const override;

    // --- further operations ---
    void ShowInterstitial();
    void ShowRewardVideo(int ignored);
    bool IsInterstitialAvailable() const;
    bool IsRewardedAvailable() const;
    void LoadBanner(BannerPosition position);
    void DisplayBanner();
    void LoadInterstitialAds();
    void LoadRewardedAds();

    // --- notification handlers ---
    void OnRewardedVideoAvailabilityChanged(bool available);
    void OnRewardedVideoAdClosed();
    void OnRewardedVideoAdShowFailed(const AdError& error);
    void OnRewardedVideoAdClicked(const AdPlacement& placement);
    void OnRewardedVideoAdEnded();
    void RewardedVideoAdRewardedEvent(const AdPlacement* placement);
    void OnRewardedVideoAdStarted();
    void OnRewardedVideoAdOpened();
    void OnInterstitialAdClosed();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void OnInterstitialAdClicked();
    void OnInterstitialAdOpen();
    void BannerAdLoadFailedEvent(const AdError& error);
    void BannerAdLoadedEvent();
    void OnBannerClick();

    // True for a copy that found a controller in service and is removing itself.
    bool isDuplicate() const { return duplicate_; }
    // True from a show request until the video has paid or another show replaces it.
    bool videoShowPending() const { return showPending_; }

private:
    bool checkOtherADS();
    void subscribe();
    void unsubscribe();
    void payOut();
    void payReward(int code);
    AdsSdk* sdk() const;

    bool duplicate_ = false;
    bool showPending_ = false;   // a video was shown and has not paid yet
    bool closedUnpaid_ = false;  // the pending video closed before its grant arrived
    AdsSdk* subscribedTo_ = nullptr;
    std::vector<int> tokens_;
};

}  // namespace hr
