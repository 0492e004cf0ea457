#pragma once
// What the match's components share: the buttons under the pointer, screen copies hung under a
// parent, the ads controller on "ADS" reached by by-name requests, and gold added to the profile
// without wrapping past the 32-bit limit.
#include <cstdint>
#include <string_view>

#include "platform/core/Message.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class World;
class KeyValueStore;
class GameObject;

// What the match reads from the ads controller: whether a rewarded video can be shown now. The
// controller component on "ADS" implements it; the match finds it by this type.
class RewardedVideoSource {
public:
    virtual ~RewardedVideoSource() = default;
    virtual bool rewardReady() const = 0;
};

namespace match {

// Objects of the match screens that code looks up by name.
inline constexpr std::string_view kTimerLabel = "t_timer";
inline constexpr std::string_view kTutorial = "tutorial";
inline constexpr std::string_view kExtraTimeBackdrop = "extraTime";
inline constexpr std::string_view kExtraTimeOffer = "ExtraTime";
inline constexpr std::string_view kAnnouncement = "halfTimerGobj";
inline constexpr std::string_view kPauseScreen = "tapToContinue";
inline constexpr std::string_view kCrowdOffer = "rewardCrowdGame";
inline constexpr std::string_view kHalfTimeCountdown = "t_timerHalf";
inline constexpr std::string_view kOfferCircle = "circleGI";
inline constexpr std::string_view kYourCoins = "t_yourCoins";
inline constexpr std::string_view kHeroRow = "numHero";  // the player's row on the ranking board
// A ranking row's children.
inline constexpr std::string_view kRowBackground = "bgCount";
inline constexpr std::string_view kRowName = "name";
inline constexpr std::string_view kRowCount = "count";

// Buttons of the match screens.
inline constexpr std::string_view kCrowdButton = "b_crowd";
inline constexpr std::string_view kNoCrowdButton = "b_nocrowd";
inline constexpr std::string_view kGetItButton = "b_getit";
inline constexpr std::string_view kNoThanksButton = "b_nothx";
inline constexpr std::string_view kDoubleGoldButton = "b_receivex2";
inline constexpr std::string_view kMenuButton = "b_toMainMenu";

// Reward codes of "ShowRewarded" that the match asks for.
inline constexpr int kVideoExtraTime = 1;
inline constexpr int kVideoDoubleGold = 2;
inline constexpr int kVideoCrowdBonus = 5;

inline constexpr float kPickDistance = 1000.0f;  // world units

// The object tagged "Button" that a ray from the main camera through the pointer hits first,
// among the colliders of the UI layer; none when the ray hits nothing or no button.
ObjectRef buttonUnderPointer(World& world);

// A copy of a screen template placed under `parent` at zero local position and rotation and
// renamed, so look-ups by `name` find it.
ObjectRef spawnScreen(World& world, ObjectRef screenTemplate, ObjectRef parent, std::string_view name);

// Sends a request to the ads controller when "ADS" exists; returns whether it was sent.
bool sendToAds(World& world, std::string_view message, const MessageArg& arg = {});
// True only when "ADS" exists and its controller reports a rewarded video ready.
bool rewardVideoReady(World& world);

// Adds `amount` to the stored "gold", held inside the 32-bit range instead of wrapping.
void addGold(KeyValueStore& store, int32_t amount);

// Cuts short a running press animation on the button and starts a new one.
void restartClickEffect(GameObject& button);

// The player's leader "Hero" is still in the match: found and not on its way out. A leader caught
// in a physics callback is removed only at the end of the frame, after the new end screen starts.
bool heroInPlay(World& world);

// Finds the object by name and removes it at the end of the frame; nothing when it is missing.
void removeByName(World& world, std::string_view name, float delay = 0.0f);
// Moves the named object by `delta` in world space; nothing when it is missing.
void moveByName(World& world, std::string_view name, const Vec3& delta);

}  // namespace match
}  // namespace hr
