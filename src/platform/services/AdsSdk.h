#pragma once
// The ads-mediation SDK: a banner, interstitials and rewarded videos, with availability queries
// and notifications. Every call is made on the main thread and returns at once; what follows is
// told through the notifications, which the SDK delivers on the main thread between frames.
// Handlers are subscribed per notification and must be unsubscribed before their owner goes.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace hr {

struct AdError {
    int code = 0;
    std::string description;
};

// Where a rewarded video was shown and what it grants.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

enum class BannerPosition { Top, Bottom };

// One notification: any number of handlers, called in the order they subscribed.
template <class... Args>
class AdNotification {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the token that unsubscribes the handler; 0 is never a token.
    int subscribe(Handler handler) {
        handlers_.emplace(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void unsubscribe(int token) { handlers_.erase(token); }
    size_t handlerCount() const { return handlers_.size(); }

    // For the SDK: calls every handler. A handler may unsubscribe itself or others meanwhile.
    void notify(Args... args) const {
        auto copy = handlers_;
        for (auto& [token, handler] : copy)
            if (handlers_.count(token) && handler) handler(args...);
    }

private:
    std::map<int, Handler> handlers_;
    int lastToken_ = 0;
};

// The fifteen notifications the game listens to.
struct AdNotifications {
    AdNotification<bool> rewardedVideoAvailabilityChanged;
    AdNotification<> rewardedVideoClosed;
    AdNotification<const AdError&> rewardedVideoShowFailed;
    AdNotification<const AdPlacement&> rewardedVideoClicked;
    AdNotification<> rewardedVideoEnded;
    // The reward was granted; the placement may be absent (null).
    AdNotification<const AdPlacement*> rewardedVideoRewarded;
    AdNotification<> rewardedVideoStarted;
    AdNotification<> rewardedVideoOpened;
    AdNotification<> interstitialClosed;
    AdNotification<const AdError&> interstitialLoadFailed;
    AdNotification<> interstitialClicked;
    AdNotification<> interstitialOpened;
    AdNotification<const AdError&> bannerLoadFailed;
    AdNotification<> bannerLoaded;
    AdNotification<> bannerClicked;

    // Handlers still subscribed over all fifteen: 0 once every subscriber has left.
    size_t handlerCount() const {
        return rewardedVideoAvailabilityChanged.handlerCount() + rewardedVideoClosed.handlerCount() +
               rewardedVideoShowFailed.handlerCount() + rewardedVideoClicked.handlerCount() +
               rewardedVideoEnded.handlerCount() + rewardedVideoRewarded.handlerCount() +
               rewardedVideoStarted.handlerCount() + rewardedVideoOpened.handlerCount() +
               interstitialClosed.handlerCount() + interstitialLoadFailed.handlerCount() +
               interstitialClicked.handlerCount() + interstitialOpened.handlerCount() +
               bannerLoadFailed.handlerCount() + bannerLoaded.handlerCount() + bannerClicked.handlerCount();
    }
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // A banner of the SDK's standard size at a screen position; shown by displayBanner().
    virtual void loadBanner(BannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;

    // `instance` names the ad instance the video is asked of ("0" for the game's one).
    virtual void loadRewardedVideo(const std::string& instance) = 0;
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo() = 0;

    virtual AdNotifications& notifications() = 0;
};

}  // namespace hr
