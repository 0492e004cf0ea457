#pragma once
// Names of the menu's objects that code looks up, the places of its screens, the reward codes the
// menu asks the ads controller for, and the tables of the menu's rewards and prices.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hr::menu {

// ---- screens: the camera stands at (x, kCameraY, kCameraZ) with only x changing
inline constexpr float kCameraY = 3.86f;
inline constexpr float kCameraZ = -10.0f;
inline constexpr float kPlayScreenX = 0;
inline constexpr float kShopScreenX = 100;
inline constexpr float kUpgradeScreenX = 200;
inline constexpr float kSkinScreenX = 300;
inline constexpr float kCalendarScreenX = 400;
inline constexpr float kAchievementScreenX = 500;
inline constexpr float kInfoScreenX = 600;

// ---- the bottom panel and its tabs
inline constexpr std::string_view kDownPanel = "downPanel";
inline constexpr std::string_view kPlayTab = "b_playmode";
inline constexpr std::string_view kShopTab = "b_shopmode";
inline constexpr std::string_view kShopButton2 = "b_shopmode1";
inline constexpr std::string_view kUpgradeTab = "b_upgrademode";
inline constexpr std::string_view kSkinTab = "b_skinmode";
inline constexpr std::string_view kSkinButton2 = "b_skinchose";

// ---- informers
inline constexpr std::string_view kSkinInformer = "i_skinmode";
inline constexpr std::string_view kUpgradeInformer = "i_upgrade";
inline constexpr std::string_view kAchievementInformer = "i_ach";

// ---- play screen
inline constexpr std::string_view kNameField = "InputField";
inline constexpr std::string_view kBestLabel = "t_score";
inline constexpr std::string_view kGoldLabel = "t_coins";
inline constexpr std::string_view kGoldIcon = "goldIco";  // where the coins of a gold effect fly
inline constexpr std::string_view kPlayButton = "b_play";
inline constexpr std::string_view kCrowdOffer = "rewardCrowdUp";
inline constexpr std::string_view kCrowdButton = "b_crowd";
inline constexpr std::string_view kNoCrowdButton = "b_nocrowd";
inline constexpr std::string_view kSoundButton = "b_sound";
inline constexpr std::string_view kVideoButton = "b_video";
inline constexpr std::string_view kAchievementsButton = "b_achiv";
inline constexpr std::string_view kInfoButton = "b_info";
inline constexpr std::string_view kDailyButton = "b_daily";
inline constexpr std::string_view kSocialBonusButton = "b_instagram";
inline constexpr std::string_view kRateButton = "b_rate";
inline constexpr std::string_view kNoRateButton = "b_norate";

// ---- info screen
inline constexpr std::string_view kPolicyButton = "b_policy";
inline constexpr std::string_view kSocialButton = "b_inst";
inline constexpr std::string_view kVideoPageButton = "b_vk";

// ---- upgrades
inline constexpr std::string_view kPriceLabel = "T_COST";
// The upgrade buttons in the order of their levels "skill1" to "skill4".
inline constexpr std::array<std::string_view, 4> kUpgradeButtons{"b_speed", "b_pets", "b_chance2pets",
                                                                 "b_bonusPets"};
inline std::string levelLabel(int n) { return "t_lvl" + std::to_string(n); }  // 1 to 4

// ---- skins
inline constexpr std::string_view kSkinStand = "startSkin";
inline constexpr std::string_view kSkinPlace = "skinPlace";
inline constexpr std::string_view kSkinNumber = "t_numSkin";
inline constexpr std::string_view kSkinGoldBg = "skinGoldBg";
inline constexpr std::string_view kBuyPanel = "buyPlane";
inline constexpr std::string_view kBuyHere = "battonBuyHere";
inline constexpr std::string_view kSkinPrice = "t_costPet";
inline constexpr std::string_view kBuyButton = "b_buy";
inline constexpr std::string_view kLeftButton = "b_left";
inline constexpr std::string_view kRightButton = "b_right";
inline constexpr std::string_view kSelectButton = "b_select";

// ---- rewards: "b_day1".."b_day7", "b_ach1".."b_ach9" and the locks "b_a1".."b_a9"
inline constexpr std::string_view kDayPrefix = "b_day";
inline constexpr std::string_view kAchievementPrefix = "b_ach";
inline constexpr std::string_view kLockPrefix = "b_a";
// The number of a "b_day" or "b_ach" button is the one character at this position of its name.
inline constexpr size_t kNumberPosition = 5;
inline std::string dayButton(int day) { return std::string(kDayPrefix) + std::to_string(day); }
inline std::string achievementButton(int n) { return std::string(kAchievementPrefix) + std::to_string(n); }
inline std::string lockName(int n) { return std::string(kLockPrefix) + std::to_string(n); }

// ---- reward codes of "ShowRewarded" that the menu asks for
inline constexpr int kVideoGold = 3;
inline constexpr int kVideoCrowdBonus = 4;

// ---- amounts
inline constexpr int32_t kSocialBonusGold = 5000;
inline constexpr int32_t kDailyGiftGold = 7000;
inline constexpr int32_t kUpgradeInformerGold = 4000;  // "i_upgrade" shows from this much gold on
inline constexpr int32_t kNoCrowdBonus = 0;
inline constexpr float kNoCrowdDelay = 1.5f;  // s after the menu's creation before "b_nocrowd" acts

}  // namespace hr::menu
