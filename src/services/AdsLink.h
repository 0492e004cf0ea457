#pragma once
// How the game reaches the ads controller on "ADS": by-name requests, the reward codes it pays
// back, and whether a rewarded video can be shown now.
#include <string_view>

#include "platform/core/Message.h"

namespace hr {

class World;

// What callers read from the ads controller: whether a rewarded video can be shown now. The
// controller component on "ADS" implements it; callers find it by this type.
class RewardedVideoSource {
public:
    virtual ~RewardedVideoSource() = default;
    virtual bool rewardReady() const = 0;
};

// What the ads controller calls when the half-time crowd-bonus video has paid out. The match
// controller on "_MainSystem" implements it; the controller finds it by this type.
class CrowdRewardReceiver {
public:
    virtual ~CrowdRewardReceiver() = default;
    virtual void GetRewardCrowd() = 0;
};

namespace ads {

// Reward codes of "ShowRewarded": 1, 2 and 5 from the match, 3 and 4 from the menu.
inline constexpr int kVideoExtraTime = 1;
inline constexpr int kVideoDoubleGold = 2;
inline constexpr int kVideoMenuGold = 3;
inline constexpr int kVideoNextMatchCrowd = 4;
inline constexpr int kVideoCrowdBonus = 5;

// Sends a request to the ads controller when "ADS" exists; returns whether it was sent.
bool sendToAds(World& world, std::string_view message, const MessageArg& arg = {});
// True only when "ADS" exists and its controller reports a rewarded video ready.
bool rewardVideoReady(World& world);

}  // namespace ads
}  // namespace hr
