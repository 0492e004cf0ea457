/*
 * Simulates an ads SDK with timers and a queue of events. Load requests start countdowns, pump()
 * advances them along with the running full-screen ad, and the outcomes are queued and then
 * delivered to the game's handlers. One Showing value tells which ad covers the game, so an
 * interstitial and a video can't be up together. Showing an ad uses up its loaded state, so the
 * next show needs a new load request. Closing, by button or by the automatic viewer, goes through
 * close(), which decides on the reward.
 */
#include "backends/local/LocalAdNetwork.h"

#include <algorithm>
#include <utility>

namespace hr {

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings) : settings_(settings), random_(settings.seed) {}

bool LocalAdNetwork::fills() {
    // Rates at or beyond the ends return without a random draw, so they leave the seeded sequence
    // where it was.
    if (settings_.fillRate >= 1.0) return true;
    if (settings_.fillRate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fillRate;
}

// ---------------------------------------------------------------- requests

void LocalAdNetwork::loadBanner(BannerPosition) {
    ++counts_.bannerLoads;
    // A repeated request is counted but does not restart the running delay or reload a ready
    // banner.
    if (banner_.loading || banner_.ready) return;
    banner_.loading = true;
    banner_.left = settings_.loadSeconds;
}

void LocalAdNetwork::displayBanner() {
    ++counts_.bannerDisplays;
    // Records only the wish: the banner appears once it is also loaded, whichever happens first.
    bannerWanted_ = true;
}

void LocalAdNetwork::hideBanner() {
    ++counts_.bannerHides;
    bannerWanted_ = false;
}

void LocalAdNetwork::loadInterstitial() {
    ++counts_.interstitialLoads;
    if (interstitial_.loading || interstitial_.ready) return;
    interstitial_.loading = true;
    interstitial_.left = settings_.loadSeconds;
}

void LocalAdNetwork::showInterstitial() {
    // A refused interstitial is silent, with no notification and no count, while a refused video
    // reports VideoShowFailed.
    if (!interstitial_.ready || coversGame()) return;
    ++counts_.interstitialShows;
    interstitial_.ready = false;
    showing_ = Showing::Interstitial;
    shownFor_ = 0;
    queue(AdEvent::InterstitialOpened);
}

void LocalAdNetwork::loadRewardedVideo(const std::string& instance) {
    ++counts_.videoLoads;
    lastInstance_ = instance;
    if (video_.loading || video_.ready) return;
    video_.loading = true;
    video_.left = settings_.loadSeconds;
}

void LocalAdNetwork::showRewardedVideo() {
    if (settings_.showFails || !video_.ready || coversGame()) {
        queue(AdEvent::VideoShowFailed);
        return;
    }
    ++counts_.videoShows;
    video_.ready = false;
    showing_ = Showing::RewardedVideo;
    shownFor_ = 0;
    videoEndSent_ = false;
    // Availability drops first because the loaded video has just been used up; handlers then hear
    // opened and started, in queue order.
    queue(AdEvent::AvailabilityFalse);
    queue(AdEvent::VideoOpened);
    queue(AdEvent::VideoStarted);
}

void LocalAdNetwork::close() {
    if (showing_ == Showing::Interstitial) {
        queue(AdEvent::InterstitialClosed);
    } else if (showing_ == Showing::RewardedVideo) {
        // With videoSeconds at 5, closing at 4.9 queues only VideoClosed. Closing at 5.0 also
        // queues the reward, before or after it as rewardBeforeClose says.
        const bool watched = shownFor_ >= settings_.videoSeconds;
        const AdEvent reward =
            settings_.rewardHasPlacement ? AdEvent::VideoRewarded : AdEvent::VideoRewardedNoPlacement;
        if (watched) ++counts_.videosRewarded;
        if (watched && settings_.rewardBeforeClose) queue(reward);
        queue(AdEvent::VideoClosed);
        if (watched && !settings_.rewardBeforeClose) queue(reward);
    }
    showing_ = Showing::None;
}

// ---------------------------------------------------------------- the screen

AdScreenView LocalAdNetwork::view() const {
    AdScreenView v;
    v.bannerShown = bannerShown();
    v.banner = kBannerRect;
    v.bannerText = "Local ads network banner";
    if (showing_ == Showing::None) return v;
    const bool video = showing_ == Showing::RewardedVideo;
    const float length = video ? settings_.videoSeconds : settings_.interstitialSeconds;
    v.fullScreen = video ? AdScreenView::FullScreen::RewardedVideo : AdScreenView::FullScreen::Interstitial;
    v.title = video ? "Rewarded video" : "Advertisement";
    v.secondsLeft = std::max(0.0f, length - shownFor_);
    // A zero length would divide by zero, so it counts as already complete.
    v.progress = length > 0 ? std::clamp(shownFor_ / length, 0.0f, 1.0f) : 1.0f;
    // A video may be closed at any time (early, it grants nothing); an interstitial only once its
    // countdown has run out.
    v.closeShown = video || shownFor_ >= length;
    v.closeButton = kCloseRect;
    return v;
}

bool LocalAdNetwork::press(float x, float y) {
    if (coversGame()) {
        if (view().closeShown && kCloseRect.contains(x, y)) close();
        return true;  // nothing under a full-screen ad sees the press
    }
    if (bannerShown() && kBannerRect.contains(x, y)) {
        queue(AdEvent::BannerClicked);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- frames

void LocalAdNetwork::finishLoads(float dt) {
    // Answers true in just one pump per request, because loading is cleared when the time runs
    // out. A 1.5 second load pumped at 0.5 seconds is due on the third pump.
    auto due = [dt](Load& load) {
        if (!load.loading) return false;
        load.left -= dt;
        if (load.left > 0) return false;
        load.loading = false;
        return true;
    };
    if (due(banner_)) {
        // Banners fail by their own setting and ignore the fill rate. After a failure neither flag
        // is set, so a new request starts over.
        if (settings_.bannerFails) {
            bannerFailed_ = true;
            queue(AdEvent::BannerLoadFailed);
        } else {
            banner_.ready = true;
            queue(AdEvent::BannerLoaded);
        }
    }
    if (due(interstitial_)) {
        // A successful fill sends no notification; the game learns of it by asking
        // isInterstitialReady().
        interstitial_.ready = fills();
        if (!interstitial_.ready) queue(AdEvent::InterstitialLoadFailed);
    }
    if (due(video_)) {
        if (fills()) {
            video_.ready = true;
            queue(AdEvent::AvailabilityTrue);
        } else {
            // A mediation SDK keeps trying its networks for a video by itself.
            video_.loading = true;
            // Waits another full delay before the next draw and reports nothing. At a fill rate of
            // 0 this repeats for good, and later load requests are ignored meanwhile.
            video_.left = settings_.loadSeconds;
        }
    }
}

void LocalAdNetwork::runShow(float dt) {
    shownFor_ += dt;
    const bool video = showing_ == Showing::RewardedVideo;
    // Checked before the automatic close below, so VideoEnded is queued ahead of the closing
    // events even when both fall in one frame. The flag limits it to once per show.
    if (video && !videoEndSent_ && shownFor_ >= settings_.videoSeconds) {
        videoEndSent_ = true;
        queue(AdEvent::VideoEnded);
    }
    if (settings_.autoCloseSeconds < 0) return;
    // The viewer cannot close an interstitial before its close button shows.
    const float closeAt = video ? settings_.autoCloseSeconds
                                : std::max(settings_.autoCloseSeconds, settings_.interstitialSeconds);
    // With autoCloseSeconds at 1 and the default lengths, a video closes after 1 second without a
    // reward, while an interstitial stays up for its full 3.
    if (shownFor_ >= closeAt) close();
}

void LocalAdNetwork::pump(float realSeconds) {
    // Loads go on counting down while an ad covers the game. Both steps run before the queue is
    // taken, so what they queue is delivered in this same pump.
    finishLoads(realSeconds);
    if (coversGame()) runShow(realSeconds);
    // Handlers may call the network again; what they queue goes out with the next pump.
    std::deque<AdEvent> due;
    due.swap(queue_);
    for (AdEvent event : due) deliver(event);
}

void LocalAdNetwork::deliver(AdEvent event) {
    AdNotifications& n = notifications_;
    switch (event) {
        case AdEvent::AvailabilityTrue:
            n.rewardedVideoAvailabilityChanged.notify(true);
            break;
        case AdEvent::AvailabilityFalse:
            n.rewardedVideoAvailabilityChanged.notify(false);
            break;
        case AdEvent::VideoClosed:
            n.rewardedVideoClosed.notify();
            break;
        case AdEvent::VideoShowFailed:
            n.rewardedVideoShowFailed.notify(AdError{kShowFailCode, "no rewarded video to show"});
            break;
        // Nothing in this class queues the full-screen click events; they come only from callers
        // of queue().
        case AdEvent::VideoClicked:
            n.rewardedVideoClicked.notify(placement_);
            break;
        case AdEvent::VideoEnded:
            n.rewardedVideoEnded.notify();
            break;
        case AdEvent::VideoRewarded:
            // Handlers get a pointer to this object's own placement, or null in the case below, so
            // they must check it before reading.
            n.rewardedVideoRewarded.notify(&placement_);
            break;
        case AdEvent::VideoRewardedNoPlacement:
            n.rewardedVideoRewarded.notify(nullptr);
            break;
        case AdEvent::VideoStarted:
            n.rewardedVideoStarted.notify();
            break;
        case AdEvent::VideoOpened:
            n.rewardedVideoOpened.notify();
            break;
        case AdEvent::InterstitialClosed:
            n.interstitialClosed.notify();
            break;
        case AdEvent::InterstitialLoadFailed:
            n.interstitialLoadFailed.notify(AdError{kNoFillCode, "no fill"});
            break;
        case AdEvent::InterstitialClicked:
            n.interstitialClicked.notify();
            break;
        case AdEvent::InterstitialOpened:
            n.interstitialOpened.notify();
            break;
        case AdEvent::BannerLoadFailed:
            n.bannerLoadFailed.notify(AdError{kBannerFailCode, "banner failed to load"});
            break;
        case AdEvent::BannerLoaded:
            n.bannerLoaded.notify();
            break;
        case AdEvent::BannerClicked:
            n.bannerClicked.notify();
            break;
    }
}

}  // namespace hr
