#pragma once
// Every key of the saved profile, and the values the first-start setup writes. Components read and
// write the store directly; these names keep them agreeing on spelling. Keys are case-sensitive.
#include <cstdint>
#include <string>
#include <string_view>

namespace hr::profile {

// Integer keys unless marked otherwise.
inline constexpr std::string_view kFirstStart = "firstStart";  // 1 once the first-start setup ran
inline constexpr std::string_view kGold = "gold";
inline constexpr std::string_view kSkill1 = "skill1";              // speed upgrade level
inline constexpr std::string_view kSkill2 = "skill2";              // starting-pets upgrade level
inline constexpr std::string_view kSkill3 = "skill3";              // second-pet-chance upgrade level
inline constexpr std::string_view kSkill4 = "skill4";              // absorb-bonus upgrade level
inline constexpr std::string_view kCrowdBonus = "crowdBonus";      // extra pets for the next match
inline constexpr std::string_view kWeeklyStart = "weeklyStart";    // 1 once a match was started
inline constexpr std::string_view kNewDay = "newDay";              // day of month of the last calendar claim
inline constexpr std::string_view kWeekDay = "weekDay";            // calendar day (1..7) claimable next
inline constexpr std::string_view kGiftDay = "giftDay";            // day of month of the last daily gift
inline constexpr std::string_view kInstBtn = "instBtn";            // 1 once the social-page bonus was taken
inline constexpr std::string_view kNickname = "Nickname";          // text: the player's display name
inline constexpr std::string_view kCurSkin = "curSkin";            // skin index the player wears
inline constexpr std::string_view kShowSkin = "showSkin";          // skin index the skins screen shows next
inline constexpr std::string_view kMaxPet = "maxPet";              // best crowd at the end of a match
inline constexpr std::string_view kNumLvlPlayer = "numLvlPlayer";  // matches started
inline constexpr std::string_view kFirstGame = "firstGame";        // first matches started, stops at 4
inline constexpr std::string_view kRateTik = "ratetik";            // rating-prompt counter, may be negative
inline constexpr std::string_view kRateUs = "rateus";              // 1 once the player chose to rate

// Families: a prefix followed by a decimal number without leading zeros ("skin" + 12 = "skin12").
inline constexpr std::string_view kSkinPrefix = "skin";    // 1 when the skin with that index is owned
inline constexpr std::string_view kAchiPrefix = "achi";    // 1 when that achievement was claimed
inline constexpr std::string_view kSkillPrefix = "skill";  // upgrade levels, same keys as kSkill1..4
std::string skinKey(int index);
std::string achiKey(int number);
std::string skillKey(int number);

inline constexpr int kFirstAchievement = 1;
inline constexpr int kLastAchievement = 9;
inline constexpr int kFirstSkill = 1;
inline constexpr int kLastSkill = 4;
// The weekly day-6 reward may mark skins up to this index owned, even beyond the skin list.
inline constexpr int kHighestRewardSkin = 44;

// Family keys ("skin" + index, "achi" + number) only ever hold this value.
inline constexpr int32_t kMarked = 1;
// Stands for "never" in the day-of-month keys: it equals no day of a month.
inline constexpr int32_t kNeverDay = 999;

// What the first-start setup writes.
inline constexpr int32_t kStartFirstStart = 1;
inline constexpr int32_t kStartGold = 3950;
inline constexpr int32_t kStartSkillLevel = 1;
inline constexpr int32_t kStartNewDay = kNeverDay;
inline constexpr int32_t kStartWeekDay = 1;
inline constexpr int32_t kStartGiftDay = kNeverDay;
inline constexpr int32_t kStartInstBtn = 0;
inline constexpr int kStartOwnedSkin = 0;  // "skin0" = kMarked; curSkin 0 then reads as this free skin
// The first nickname: this prefix and a random whole number drawn from [min, max).
inline constexpr std::string_view kStartNicknamePrefix = "Player";
inline constexpr int kStartNicknameNumberMin = 1321;
inline constexpr int kStartNicknameNumberEnd = 7543;  // excluded

}  // namespace hr::profile
