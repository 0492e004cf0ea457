#pragma once
// Names of the match screens' objects and buttons that code looks up, and whether the player's
// leader is still in play.
#include <string_view>

namespace hr {

class World;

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

// The player's leader "Hero" is still in the match: found and not on its way out. A leader caught
// in a physics callback is removed only at the end of the frame, after the new end screen starts.
bool heroInPlay(World& world);

}  // namespace match
}  // namespace hr
