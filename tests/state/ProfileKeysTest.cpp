/*
 * Pins down the text of the profile's keys, both the fixed ones and those built from a prefix and
 * a number. Saved profiles are looked up by this text, so a changed key would lose sight of the
 * value stored under the old one.
 */
#include <gtest/gtest.h>

#include <set>

#include "state/ProfileKeys.h"

namespace hr::test {
namespace {

TEST(ProfileKeysTest, FamilyKeysAppendTheNumberWithoutLeadingZeros) {
    struct Case {
        std::string key;
        std::string expected;
    };
    const Case cases[] = {
        {profile::skinKey(0), "skin0"},   {profile::skinKey(7), "skin7"},
        {profile::skinKey(12), "skin12"}, {profile::skinKey(profile::kHighestRewardSkin), "skin44"},
        {profile::achiKey(1), "achi1"},   {profile::achiKey(9), "achi9"},
        {profile::skillKey(1), "skill1"}, {profile::skillKey(4), "skill4"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(ProfileKeysTest, SkillFamilyNamesTheSameKeysAsTheNamedSkills) {
    const std::string_view named[] = {profile::kSkill1, profile::kSkill2, profile::kSkill3, profile::kSkill4};
    // Entry n - 1 belongs to skill n, so the range must stay within 1 to 4; a further skill needs
    // its own entry in named.
    for (int n = profile::kFirstSkill; n <= profile::kLastSkill; ++n)
        EXPECT_EQ(profile::skillKey(n), named[n - 1]);
}

TEST(ProfileKeysTest, NamedKeysAreDistinctAndNoneLooksLikeAFamilyKey) {
    // The four named skills are left out because they are family keys themselves and would fail
    // the prefix check.
    const std::string_view named[] = {
        profile::kFirstStart,   profile::kGold,      profile::kCrowdBonus, profile::kWeeklyStart,
        profile::kNewDay,       profile::kWeekDay,   profile::kGiftDay,    profile::kInstBtn,
        profile::kNickname,     profile::kCurSkin,   profile::kShowSkin,   profile::kMaxPet,
        profile::kNumLvlPlayer, profile::kFirstGame, profile::kRateTik,    profile::kRateUs};
    // The set compares the text, so two constants with the same key collapse into one and the
    // sizes differ.
    const std::set<std::string_view> distinct(std::begin(named), std::end(named));
    EXPECT_EQ(distinct.size(), std::size(named));
    for (std::string_view key : named) {
        for (std::string_view prefix : {profile::kSkinPrefix, profile::kAchiPrefix, profile::kSkillPrefix}) {
            EXPECT_FALSE(key.starts_with(prefix)) << key;
        }
    }
}

}  // namespace
}  // namespace hr::test
