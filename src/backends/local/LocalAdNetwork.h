#pragma once
// The local ads network: the ads-mediation SDK with no network behind it. Requests load after a
// delay and fill at a settable rate; the banner is a strip at the bottom of the screen; an
// interstitial or a rewarded video covers the whole screen with a countdown and a close button,
// and while it does the game is paused (see AdScreen). Every notification is queued and delivered
// by pump(), on the main thread between frames, never from inside a call of the game.
//
// The settings make every case reachable: fill rate, load delay, failures, the order of the
// closing notifications, and a viewer that closes full-screen ads by itself (tests, the simulator,
// screenshot runs) or waits for the close button (the window).
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/AdScreen.h"
#include "platform/services/AdsSdk.h"

namespace hr {

// The notifications, by name, for settings and for tests that queue their own.
enum class AdEvent {
    AvailabilityTrue,
    AvailabilityFalse,
    VideoClosed,
    VideoShowFailed,
    VideoClicked,
    VideoEnded,
    VideoRewarded,
    VideoRewardedNoPlacement,
    VideoStarted,
    VideoOpened,
    InterstitialClosed,
    InterstitialLoadFailed,
    InterstitialClicked,
    InterstitialOpened,
    BannerLoadFailed,
    BannerLoaded,
    BannerClicked,
};

struct LocalAdSettings {
    double fillRate = 1.0;             // chance that a load request fills (0 to 1)
    float loadSeconds = 1.5f;          // real seconds from a load request to its outcome
    bool bannerFails = false;          // every banner load fails
    bool showFails = false;            // every rewarded-video show fails
    float videoSeconds = 5.0f;         // countdown of a rewarded video; watched to its end, it grants
    float interstitialSeconds = 3.0f;  // countdown before an interstitial can be closed
    // Seconds after a full-screen ad opens at which the viewer closes it by itself; negative: the
    // viewer waits for the close button. Closing a rewarded video before its countdown ends
    // forfeits the reward.
    float autoCloseSeconds = -1.0f;
    // Whether the reward notification comes before the closed notification (true) or after it.
    bool rewardBeforeClose = true;
    bool rewardHasPlacement = true;
    uint64_t seed = 1;  // of the fill draws
};

class LocalAdNetwork final : public AdsSdk, public AdScreen {
public:
    static constexpr int kNoFillCode = 509;
    static constexpr int kBannerFailCode = 606;
    static constexpr int kShowFailCode = 520;
    static constexpr ScreenRect kBannerRect{0.0f, 0.0f, 1.0f, 0.075f};
    static constexpr ScreenRect kCloseRect{0.85f, 0.91f, 0.97f, 0.975f};

    explicit LocalAdNetwork(LocalAdSettings settings = {});

    LocalAdSettings& settings() { return settings_; }

    // --- AdsSdk ---
    void loadBanner(BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitial_.ready; }
    void showInterstitial() override;
    void loadRewardedVideo(const std::string& instance) override;
    bool isRewardedVideoAvailable() const override { return video_.ready; }
    void showRewardedVideo() override;
    AdNotifications& notifications() override { return notifications_; }

    // --- AdScreen ---
    AdScreenView view() const override;
    bool coversGame() const override { return showing_ != Showing::None; }
    bool press(float x, float y) override;

    // Main thread, once per frame, with the frame's real time: loads finish, countdowns run, the
    // auto viewer closes, and the queued notifications are delivered.
    void pump(float realSeconds);

    // For tests: a notification delivered by the next pump, as a real network might send it.
    void queue(AdEvent event) { queue_.push_back(event); }
    // Closes the full-screen ad now, as the close button does.
    void close();
    // For tests that send a show's notifications themselves: the full-screen ad goes away and
    // sends nothing.
    void endShowQuietly() { showing_ = Showing::None; }

    // What the network was asked for and showed.
    struct Counts {
        int bannerLoads = 0, bannerDisplays = 0, bannerHides = 0;
        int interstitialLoads = 0, interstitialShows = 0;
        int videoLoads = 0, videoShows = 0, videosRewarded = 0;
    };
    const Counts& counts() const { return counts_; }
    bool bannerShown() const { return bannerWanted_ && banner_.ready; }
    std::string lastVideoInstance() const { return lastInstance_; }

private:
    enum class Showing { None, Interstitial, RewardedVideo };
    struct Load {
        bool loading = false;
        bool ready = false;
        float left = 0;
    };

    bool fills();
    void finishLoads(float dt);
    void runShow(float dt);
    void deliver(AdEvent event);

    LocalAdSettings settings_;
    std::mt19937_64 random_;
    AdNotifications notifications_;
    std::deque<AdEvent> queue_;
    Load banner_, interstitial_, video_;
    bool bannerWanted_ = false;
    bool bannerFailed_ = false;
    Showing showing_ = Showing::None;
    float shownFor_ = 0;  // real seconds the full-screen ad has been up
    bool videoEndSent_ = false;
    Counts counts_;
    std::string lastInstance_;
    AdPlacement placement_{"DefaultRewardedVideo", "Virtual Item", 1};
};

}  // namespace hr
