// Odd stored values: negative or huge gold and levels, unknown skins and days, a long or emoji
// name, text where a number belongs. The menu opens, shows sane values and neither loses nor
// invents gold.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "menu/MenuFixture.h"
#include "platform/render/Utf8.h"

namespace hr::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class OddProfile : public MenuFixture {
protected:
    void started() {
        store.setInt(profile::kFirstStart, 1);
        store.setInt(profile::kGiftDay, device.day);
        store.setInt(profile::kNewDay, device.day);
        store.setInt(profile::kRateUs, 1);
    }
    // Visits every screen the tabs reach, pages through skins and presses every purchase.
    void clickAround() {
        for (std::string_view tab : {menu::kUpgradeTab, menu::kShopTab, menu::kSkinTab, menu::kPlayTab}) {
            click(tab);
            if (tab == menu::kUpgradeTab)
                for (std::string_view b : menu::kUpgradeButtons) click(b);
            if (tab == menu::kSkinTab) {
                press(menu::kLeftButton);
                click(menu::kBuyButton);
                click(menu::kSelectButton);
                click(menu::kSkinTab);
            }
        }
        click(menu::kAchievementsButton);
        click(menu::kInfoButton);
        click(menu::kPlayTab);
    }
};

TEST_F(OddProfile, NegativeGoldBuysNothingAndShowsAsStored) {
    started();
    store.setInt(profile::kGold, -500);
    openMenu();
    EXPECT_EQ(textOf(menu::kGoldLabel), "-500");
    clickAround();
    EXPECT_EQ(gold(), -500);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(store.getInt(profile::skillKey(n)), 0);
}

TEST_F(OddProfile, HugeGoldAndLevelsNeitherWrapNorInvent) {
    started();
    store.setInt(profile::kGold, kMax);
    for (int n = 1; n <= 4; ++n) store.setInt(profile::skillKey(n), n % 2 ? kMax : kMin);
    store.setInt(profile::kMaxPet, kMax);
    openMenu();
    EXPECT_EQ(textOf("t_lvl1"), std::to_string(kMax));
    EXPECT_EQ(textOf("t_lvl2"), "1");  // below 1 reads as 1
    EXPECT_EQ(textOf("t_lvl3"), std::to_string(3 * int64_t(kMax)) + "%");
    EXPECT_EQ(textOf("t_lvl4"), "+5");
    EXPECT_EQ(textOf(menu::kBestLabel), std::to_string(kMax));
    clickAround();
    // Levels 1 and 3 are beyond every price; levels 2 and 4 read as 1 and were bought once each.
    EXPECT_EQ(store.getInt(profile::kSkill1), kMax);
    EXPECT_EQ(store.getInt(profile::kSkill3), kMax);
    EXPECT_EQ(store.getInt(profile::kSkill2), 2);
    EXPECT_EQ(store.getInt(profile::kSkill4), 2);
    EXPECT_EQ(gold(), kMax - 1200 - 1200 - 100000);  // and skin 44 was bought
    // Every achievement pays once; a full purse stays full.
    store.setInt(profile::kGold, kMax);
    click(menu::kAchievementsButton);
    for (int n = 1; n <= 9; ++n) click(menu::achievementButton(n));
    EXPECT_EQ(gold(), kMax);
}

TEST_F(OddProfile, LevelsTheMenuRaisesStopAtThe32BitLimit) {
    started();
    store.setInt(profile::kSkill2, kMax);
    openMenu();
    menu().SkillSet(2);
    EXPECT_EQ(store.getInt(profile::kSkill2), kMax);
    EXPECT_EQ(textOf("t_lvl2"), std::to_string(kMax));
}

TEST_F(OddProfile, TextWhereANumberBelongsReadsAsZero) {
    started();
    store.setString(profile::kGold, "lots");
    store.setString(profile::kSkill1, "9");
    store.setString(profile::kCurSkin, "7");
    store.setString(profile::kWeekDay, "three");
    openMenu();
    EXPECT_EQ(textOf(menu::kGoldLabel), "0");
    EXPECT_EQ(textOf("t_lvl1"), "1");
    EXPECT_EQ(textOf(menu::kSkinNumber), "1 / 1");
    EXPECT_EQ(store.getString(profile::kGold), "lots") << "opening the menu writes no gold";
    clickAround();
    EXPECT_EQ(gold(), 0);
}

TEST_F(OddProfile, ALongNameIsCutToTheFieldAndAnEmojiNameIsKept) {
    started();
    std::string longName;
    for (int i = 0; i < 10 * 1024; ++i) longName += char('a' + i % 26);
    store.setString(profile::kNickname, longName);
    openMenu();
    const std::string& shown = named(menu::kNameField).get<TextInputField>()->text;
    EXPECT_EQ(utf8::length(shown), 16u);
    EXPECT_EQ(shown, longName.substr(0, 16));
    frames(1);
    EXPECT_EQ(store.getString(profile::kNickname), shown) << "the name follows the field";

    const std::string emoji = "\xF0\x9F\x90\xB7 Pig \xF0\x9F\x90\xAE";  // pig face, cow face
    store.setString(profile::kNickname, emoji);
    openMenu();
    EXPECT_EQ(named(menu::kNameField).get<TextInputField>()->text, emoji);
    frames(2);
    EXPECT_EQ(store.getString(profile::kNickname), emoji);

    // A long name of many-byte characters is cut between characters, never inside one.
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "\xE2\x82\xAC";  // euro signs
    store.setString(profile::kNickname, wide);
    openMenu();
    EXPECT_EQ(named(menu::kNameField).get<TextInputField>()->text, wide.substr(0, 16 * 3));
}

TEST_F(OddProfile, UnknownDaysAndCalendarValues) {
    started();
    store.setInt(profile::kGiftDay, -1);
    store.setInt(profile::kNewDay, kMin);
    store.setInt(profile::kWeekDay, kMax);
    store.setInt(profile::kWeeklyStart, 1);
    store.setInt(profile::kGold, 0);
    openMenu();
    EXPECT_EQ(cameraX(), menu::kCalendarScreenX);
    EXPECT_TRUE(exists(menu::kDailyButton));
    click("b_day1");
    EXPECT_EQ(store.getInt(profile::kWeekDay), 2);
    EXPECT_EQ(cameraX(), menu::kPlayScreenX);
    click(menu::kDailyButton);
    EXPECT_EQ(gold(), 7000);
}

}  // namespace
}  // namespace hr::test
