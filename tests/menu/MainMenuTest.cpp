/*
 * Plays the shipped menu through clicks and frames and reads the outcome from the profile, the
 * labels, the tints and the camera's place. The profile starts empty, so a first openMenu is a
 * first visit; tests that need the full layout mark the first start as done beforehand. Opening
 * the menu again rebuilds its objects but keeps the profile, which shows what is stored and what
 * belongs to the visit. A clicked button normally acts a quarter second later, so the tests pick
 * between press, which runs two frames, and click, which waits for the dispatch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/DailyRewardDestroy.h"
#include "menu/MenuFixture.h"
#include "menu/UpgradePrice.h"
#include "menu/WeekReward.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "presentation/ButtonClickEffect.h"
#include "presentation/Pulses.h"
#include "support/VecCompare.h"

namespace hr::test {
namespace {

class MainMenuTest : public MenuFixture {
protected:
    void expectEveryButtonReachable();
};

// Tabs are dimmed by alpha alone; the colour stays white.
constexpr Color kOn = Color::white();
constexpr Color kOff{1, 1, 1, 0.12f};

// ---------------------------------------------------------------- creation

TEST_F(MainMenuTest, FirstVisitWritesTheFirstStartValuesAndHidesTheShop) {
    openMenu();
    EXPECT_EQ(store.getInt(profile::kFirstStart), 1);
    EXPECT_EQ(gold(), 3950);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(store.getInt(profile::skillKey(n)), 1);
    EXPECT_EQ(store.getInt(profile::skinKey(0)), 1);
    // No day of the month equals 999, so the gift counts as not yet taken.
    EXPECT_EQ(store.getInt(profile::kGiftDay), 999);
    EXPECT_EQ(store.getInt(profile::kNewDay), 999);
    EXPECT_EQ(store.getInt(profile::kWeekDay), 1);
    EXPECT_EQ(store.getInt(profile::kInstBtn), 0);
    const std::string nick = store.getString(profile::kNickname);
    // Asks whether the name begins with Player; the number is read from behind those six letters,
    // so a wrong prefix has to stop the test first.
    ASSERT_EQ(nick.rfind("Player", 0), 0u);
    const int number = std::stoi(nick.substr(6));
    EXPECT_GE(number, 1321);
    EXPECT_LT(number, 7543);
    // The visit's own layout: no shop, no gold video, no social bonus; the gift moved up, the panel left.
    EXPECT_FALSE(exists(menu::kVideoButton));
    EXPECT_FALSE(exists(menu::kSocialBonusButton));
    // Unlike the two buttons above, the shop's tab and button still exist and are parked far below
    // the view, so their height is checked.
    EXPECT_LT(named(menu::kShopTab).localPosition().y, -900);
    EXPECT_LT(named(menu::kShopButton2).localPosition().y, -900);
    // The calendar stays shut before the first match.
    EXPECT_EQ(cameraX(), menu::kPlayScreenX);
    // The labels show what the setup wrote, the field the new name.
    EXPECT_EQ(textOf(menu::kGoldLabel), "3950");
    EXPECT_EQ(textOf("t_lvl1"), "1");
    EXPECT_EQ(textOf("t_lvl3"), "3%");
    EXPECT_EQ(textOf("t_lvl4"), "+5");
    EXPECT_EQ(textOf(menu::kBestLabel), "0");
    EXPECT_EQ(named(menu::kNameField).get<TextInputField>()->text, nick);
}

TEST_F(MainMenuTest, FirstVisitLayoutMovesAgainstALaterVisit) {
    openMenu();
    // Copied as values, since the second openMenu replaces the objects they are read from.
    const Vec3 firstGift = named(menu::kDailyButton).position();
    const Vec3 firstPanel = named(menu::kDownPanel).position();
    store.setInt(profile::kGiftDay, 999);  // the gift stays on offer
    openMenu();
    const Vec3 laterGift = named(menu::kDailyButton).position();
    const Vec3 laterPanel = named(menu::kDownPanel).position();
    // The first visit has the gift 0.72 higher and the panel 0.22 further left.
    EXPECT_NEAR(firstGift.y - laterGift.y, 0.72f, 1e-4f);
    EXPECT_NEAR(laterPanel.x - firstPanel.x, 0.22f, 1e-4f);
    EXPECT_TRUE(exists(menu::kVideoButton));
    EXPECT_TRUE(exists(menu::kSocialBonusButton));
    EXPECT_GT(named(menu::kShopTab).localPosition().y, -1.0f);
}

// The buttons' own set-up reads what the menu's creation sequence wrote: on a fresh profile the
// calendar finds day 1 due and the gift finds 999, not today.
TEST_F(MainMenuTest, CreationSequenceRunsBeforeTheItemsSetThemselvesUp) {
    device.day = 5;
    openMenu();
    EXPECT_TRUE(exists(menu::kDailyButton));
    EXPECT_EQ(tintOf("b_day1"), (Color{0, 1, 0, 1}));
    EXPECT_NE(named("b_day1").get<ButtonZfix>(), nullptr);
    EXPECT_EQ(named("b_day1").tag(), tags::kButton);
    for (int day = 2; day <= 7; ++day) EXPECT_EQ(named(menu::dayButton(day)).tag(), tags::kUntagged) << day;
    EXPECT_EQ(textOf("T_COST"), "1200");
}

TEST_F(MainMenuTest, HidesTheBannerWhenTheAdsControllerIsThere) {
    // Has to be in place before the menu opens, because the request is sent while the menu starts
    // up.
    addAds(false);
    openMenu();
    EXPECT_EQ(adsRequests, std::vector<std::string>{"HideBanner"});
}

// ---------------------------------------------------------------- clicks

TEST_F(MainMenuTest, AButtonIsDispatchedAQuarterSecondAfterThePress) {
    openMenu();
    press(menu::kUpgradeTab);
    EXPECT_NE(named(menu::kUpgradeTab).get<ButtonClickEffect>(), nullptr);
    EXPECT_EQ(named(names::kGui).get<AudioSource>()->playCount(), 1);
    frames(12);  // 14 frames of 1/60 s: not yet 0.25 s
    EXPECT_EQ(cameraX(), menu::kPlayScreenX);
    frames(2);
    EXPECT_EQ(cameraX(), menu::kUpgradeScreenX);
    EXPECT_EQ(menu().timer, MainMenu::kDispatched);
}

TEST_F(MainMenuTest, AButtonNoEffectIsDispatchedInTheFrameOfThePress) {
    store.setInt(profile::kFirstStart, 1);
    openMenu();
    click(menu::kSkinTab);
    ASSERT_EQ(textOf(menu::kSkinNumber), "1 / 45");
    ASSERT_EQ(named(menu::kRightButton).tag(), tags::kButtonNoEffect);
    // Two frames are far short of the quarter second, so the new number cannot have come through
    // the delayed dispatch.
    press(menu::kRightButton);
    EXPECT_EQ(textOf(menu::kSkinNumber), "2 / 45");
    EXPECT_EQ(named(menu::kRightButton).get<ButtonClickEffect>(), nullptr);
}

TEST_F(MainMenuTest, ASecondClickBeforeTheDispatchReplacesTheFirst) {
    openMenu();
    press(menu::kUpgradeTab);
    // The second press comes 6 frames (0.1 s) after the first, whose own dispatch would fall
    // inside the 30 frames recorded below.
    frames(4);
    press(menu::kSkinTab);
    // The whole path is kept, since a short stop at the upgrade screen would not show in the last
    // value.
    std::vector<float> xs;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        xs.push_back(cameraX());
    }
    EXPECT_EQ(std::count(xs.begin(), xs.end(), menu::kUpgradeScreenX), 0);
    EXPECT_EQ(xs.back(), menu::kSkinScreenX);
}

TEST_F(MainMenuTest, AClickOnTheSkyOrOnAnUntaggedColliderDoesNothing) {
    openMenu();
    const Vec2 sky = screenPoint(named("title")) + Vec2{0, 30};
    const uint64_t f0 = shipped.driver.framesRun();
    // Done by hand because press needs an object's name. The pointer is down for one frame, and
    // the 20 frames run are longer than a dispatch takes.
    shipped.driver.setInputScript([=](uint64_t f, Input& in) { in.setPointer(f == f0, sky); });
    frames(20);
    click(menu::kAchievementsButton);
    // The one sound belongs to the achievements button, so the press on the sky made none.
    ASSERT_EQ(named(names::kGui).get<AudioSource>()->playCount(), 1);
    click("b_a9");  // the lock in front of a locked achievement's button
    // No dispatch is pending, and btnName below still holds the last real button.
    EXPECT_LE(menu().timer, MainMenu::kIdleBelow);
    EXPECT_EQ(named(names::kGui).get<AudioSource>()->playCount(), 1);
    EXPECT_EQ(menu().btnName, named(menu::kAchievementsButton).ref());
}

// ---------------------------------------------------------------- screens and tabs

TEST_F(MainMenuTest, TabsMoveTheCameraAndTintTheirTab) {
    // On a first visit the shop tab is out of reach, so this has to be a later one.
    store.setInt(profile::kFirstStart, 1);
    openMenu();
    struct Case {
        std::string_view tab;
        float x;
    };
    // The play tab comes last, so its screen is reached from another one and not simply where the
    // menu opened.
    for (Case c : {Case{menu::kUpgradeTab, menu::kUpgradeScreenX}, Case{menu::kShopTab, menu::kShopScreenX},
                   Case{menu::kSkinTab, menu::kSkinScreenX}, Case{menu::kPlayTab, menu::kPlayScreenX}}) {
        click(c.tab);
        EXPECT_EQ(cameraX(), c.x) << c.tab;
        EXPECT_EQ(named(names::kMainCamera).position().y, menu::kCameraY);
        EXPECT_EQ(named(names::kMainCamera).position().z, menu::kCameraZ);
        for (std::string_view other : {menu::kPlayTab, menu::kShopTab, menu::kUpgradeTab, menu::kSkinTab})
            EXPECT_EQ(tintOf(other), other == c.tab ? kOn : kOff) << c.tab << " " << other;
    }
}

TEST_F(MainMenuTest, SecondButtonsAwardsAndInfo) {
    store.setInt(profile::kFirstStart, 1);
    openMenu();
    click(menu::kSkinButton2);
    EXPECT_EQ(cameraX(), menu::kSkinScreenX);
    EXPECT_EQ(tintOf(menu::kSkinTab), kOn);
    click(menu::kPlayTab);
    click(menu::kShopButton2);
    EXPECT_EQ(cameraX(), menu::kShopScreenX);
    EXPECT_EQ(tintOf(menu::kShopButton2), kOn);
    EXPECT_EQ(tintOf(menu::kPlayTab), kOff);
    click(menu::kPlayTab);
    click(menu::kAchievementsButton);  // the tabs keep their tint
    EXPECT_EQ(cameraX(), menu::kAchievementScreenX);
    EXPECT_EQ(tintOf(menu::kPlayTab), kOn);
    click(menu::kPlayTab);
    click(menu::kInfoButton);  // every tab dims
    EXPECT_EQ(cameraX(), menu::kInfoScreenX);
    for (std::string_view tab : {menu::kPlayTab, menu::kShopTab, menu::kUpgradeTab, menu::kSkinTab})
        EXPECT_EQ(tintOf(tab), kOff) << tab;
}

// Every button of every screen answers the pointer's ray from where it stands: no other collider
// in front of it takes the click.
// On the 9:16 screen the layout is made for, and on a taller phone (9:19.5), whose narrower view
// the camera widens to keep the layout's width in sight.
TEST_F(MainMenuTest, EveryButtonIsReachableOnItsScreen) {
    for (Vec2 screenSize : {Vec2{540, 960}, Vec2{1080, 2340}}) {
        // Set before the helper loads the menu, so the scene is built for this screen.
        world.input().setScreenSize(screenSize);
        expectEveryButtonReachable();
    }
}

// Loads the menu with a profile that puts the listed buttons on show, then visits each screen and
// casts the pointer's ray at each button. A button passes when its box lies inside the screen and
// it is the first thing the ray meets.
void MainMenuTest::expectEveryButtonReachable() {
    store.setInt(profile::kFirstStart, 1);
    store.setInt(profile::kGold, 1'000'000);
    store.setInt(profile::kRateUs, 1);
    store.setInt(profile::kMaxPet, 300);  // every achievement claimable
    openMenu();
    struct Screen {
        float x;
        std::vector<std::string> buttons;
    };
    const std::vector<Screen> screens{
        {menu::kPlayScreenX,
         {"b_play", "b_skinchose", "b_shopmode1", "b_daily", "b_achiv", "b_info", "b_sound", "b_playmode",
          "b_shopmode", "b_upgrademode", "b_skinmode"}},
        {menu::kShopScreenX, {"b_video", "b_instagram"}},
        {menu::kUpgradeScreenX, {"b_speed", "b_pets", "b_chance2pets", "b_bonusPets"}},
        {menu::kSkinScreenX, {"b_left", "b_right", "b_buy"}},
        {menu::kInfoScreenX, {"b_policy", "b_inst", "b_vk"}},
        {menu::kAchievementScreenX,
         {"b_ach1", "b_ach2", "b_ach3", "b_ach4", "b_ach5", "b_ach6", "b_ach7", "b_ach8", "b_ach9"}},
    };
    MainMenu& m = menu();
    for (const Screen& screen : screens) {
        // Moved directly rather than through the tabs, so one unreachable button does not spoil
        // the check of the other screens.
        named(names::kMainCamera).setPosition({screen.x, menu::kCameraY, menu::kCameraZ});
        if (screen.x == menu::kSkinScreenX) m.SkinShow(1);  // a skin on sale shows the buy panel
        frames(1);
        for (const std::string& name : screen.buttons) {
            GameObject& b = named(name);
            Camera* cam = world.render().mainCamera();
            const Vec2 at = screenPoint(b);
            // The whole button lies inside the screen, not only its middle.
            const Vec3 half = b.get<BoxCollider>()->size * 0.5f;
            // Two opposite corners are enough for an upright box centred on its object;
            // transformPoint brings in the object's scale.
            for (float side : {-1.0f, 1.0f}) {
                const Vec3 edge =
                    cam->worldToScreenPoint(b.transformPoint({side * half.x, side * half.y, 0}));
                EXPECT_GE(edge.x, 0) << name;
                EXPECT_LE(edge.x, world.input().screenSize().x) << name;
                EXPECT_GE(edge.y, 0) << name;
                EXPECT_LE(edge.y, world.input().screenSize().y) << name;
            }
            // Uses the menu's pick distance, so a button beyond it gives no hit and stops the
            // test.
            auto hit = world.physics().raycast(cam->screenPointToRay(at), MainMenu::kPickDistance);
            ASSERT_TRUE(hit.has_value()) << name;
            EXPECT_EQ(hit->object, b.ref()) << name << " is covered by " << hit->object->name();
        }
    }
}

// ---------------------------------------------------------------- name and sound

TEST_F(MainMenuTest, TheNameFollowsTheFieldAndAnEmptyFieldKeepsTheStoredName) {
    openMenu();
    auto* field = named(menu::kNameField).get<TextInputField>();
    field->text = "Bo";
    // The menu copies the field into the profile while a frame runs.
    frames(1);
    EXPECT_EQ(store.getString(profile::kNickname), "Bo");
    field->text = "Bob";
    frames(1);
    EXPECT_EQ(store.getString(profile::kNickname), "Bob");
    field->text = "";
    frames(3);
    EXPECT_EQ(store.getString(profile::kNickname), "Bob");
    // The field was left empty, so Bob can come back only from the profile.
    openMenu();
    EXPECT_EQ(named(menu::kNameField).get<TextInputField>()->text, "Bob");
}

TEST_F(MainMenuTest, SoundTogglesTheListenerVolumeAndTintsTheButton) {
    openMenu();
    // The listener volume belongs to no world, so an earlier test may have left it at another
    // value.
    audio::setListenerVolume(1);
    click(menu::kSoundButton);
    EXPECT_EQ(audio::listenerVolume(), 0.0f);
    EXPECT_EQ(tintOf(menu::kSoundButton), (Color{1, 1, 1, 0.6f}));
    click(menu::kSoundButton);
    EXPECT_EQ(audio::listenerVolume(), 1.0f);
    EXPECT_EQ(tintOf(menu::kSoundButton), kOn);
    EXPECT_TRUE(store.entries().size() > 0);
    // Matches Sound as well as sound: the mute is not kept in the profile. The check above makes
    // sure the loop has keys to look at.
    for (const auto& e : store.entries()) EXPECT_EQ(e.key.find("ound"), std::string::npos) << e.key;
}

}  // namespace
}  // namespace hr::test
