#pragma once
// The names, tags, layers and messages by which the game's components find and call each other.
#include <string>
#include <string_view>

namespace hr::names {

// Scenes. The first scene is the programs' start scene; no game code loads it by name.
inline constexpr std::string_view kSceneFirst = "first";
inline constexpr std::string_view kSceneMenu = "menu";
inline constexpr std::string_view kSceneGame = "game";

// Objects looked up by name.
inline constexpr std::string_view kHero = "Hero";
inline constexpr std::string_view kMainSystem = "_MainSystem";
inline constexpr std::string_view kGui = "GUI";
inline constexpr std::string_view kAds = "ADS";
inline constexpr std::string_view kRateGame = "8.RateGame";
inline constexpr std::string_view kSkinCollector = "SkinCollector";
inline constexpr std::string_view kTextCountPet = "textCountPet";
inline constexpr std::string_view kKillEffect = "killEffect";
inline constexpr std::string_view kNewPetEffect = "newPetEffect";
inline constexpr std::string_view kWohoo = "wohoo";
inline constexpr std::string_view kOuch = "ouch";
inline constexpr std::string_view kDefeatSound = "DefeatSound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kEndLevel = "EndLevel";
inline constexpr std::string_view kMainCamera = "Main Camera";

// Suffixes of a crowd's pet holder and of each pet: leader name + suffix.
inline constexpr std::string_view kPetHolderSuffix = "Main";
inline constexpr std::string_view kPetSuffix = "Minion";

inline std::string voice(int k) { return "voice" + std::to_string(k); }                   // 1 to 11
inline std::string bedPlace(int k) { return "gradkaEmpty (" + std::to_string(k) + ")"; }  // 0 to 23
inline constexpr int kVoiceCount = 11;
inline constexpr int kBedPlaceCount = 24;

// Name prefixes.
inline constexpr std::string_view kButtonPrefix = "b_";
inline constexpr std::string_view kLabelPrefix = "t_";
inline constexpr std::string_view kInformerPrefix = "i_";

}  // namespace hr::names

namespace hr::tags {
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr std::string_view kButton = "Button";
inline constexpr std::string_view kButtonNoEffect = "ButtonNoEffect";
inline constexpr std::string_view kMainMinion = "MainMinion";
inline constexpr std::string_view kMinion = "Minion";
inline constexpr std::string_view kFood = "Food";
inline constexpr std::string_view kRespawn = "Respawn";
inline constexpr std::string_view kItemRespawn = "ItemRespawn";
inline constexpr std::string_view kMainCamera = "MainCamera";
}  // namespace hr::tags

namespace hr::layers {
inline constexpr int kDefault = 0;
inline constexpr int kUi = 5;
inline constexpr int kHeroPets = 9;  // every pet of the player's crowd
}  // namespace hr::layers

namespace hr::messages {
inline constexpr std::string_view kSetGold = "SetGold";                    // int
inline constexpr std::string_view kGoldEffect = "GoldEffect";              // none
inline constexpr std::string_view kShowBanner = "ShowBanner";              // none
inline constexpr std::string_view kHideBanner = "HideBanner";              // none
inline constexpr std::string_view kShowInterstitial = "ShowInterstitial";  // text reason
inline constexpr std::string_view kShowRewarded = "ShowRewarded";          // int reward code 1..5
inline constexpr std::string_view kGameFinished = "GameFinished";          // none
inline constexpr std::string_view kSetPos = "SetPos";                      // 3-vector
inline constexpr std::string_view kClonePart = "ClonePart";                // int effect index
inline constexpr std::string_view kStartText = "startText";                // text "+N"
inline constexpr std::string_view kSetColorPets = "SetColorPets";          // colour
inline constexpr std::string_view kRateAction = "RateAction";              // none
inline constexpr std::string_view kCancelAction = "CancelAction";          // none
inline constexpr std::string_view kSetAchiveActive = "SetAchiveActive";    // none

inline constexpr std::string_view kReasonToMainMenu = "to_main_menu";
inline constexpr std::string_view kReasonHalfTime = "half_time";
}  // namespace hr::messages
