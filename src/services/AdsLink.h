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

namespace ads {

// Reward codes of "ShowRewarded" that the match asks for.
inline constexpr int kVideoExtraTime = 1;
inline constexpr int kVideoDoubleGold = 2;
inline constexpr int kVideoCrowdBonus = 5;

// Sends a request to the ads controller when "ADS" exists; returns whether it was sent.
bool sendToAds(World& world, std::string_view message, const MessageArg& arg = {});
// True only when "ADS" exists and its controller reports a rewarded video ready.
bool rewardVideoReady(World& world);

}  // namespace ads
}  // namespace hr
