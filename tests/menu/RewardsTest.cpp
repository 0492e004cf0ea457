// The daily gift, the weekly calendar, the achievements and the social-page bonus, through the
// shipped menu scene.
#include <gtest/gtest.h>

#include <string>

#include "menu/AchiveItem.h"
#include "menu/MenuFixture.h"
#include "menu/MenuTables.h"
#include "menu/OutsidePages.h"
#include "presentation/Pulses.h"
#include "support/LogCapture.h"

namespace hr::test {
namespace {

// Tests write the profile keys first and then call openMenu(); opening it again stands for a later
// visit. Changing a key while the menu is open makes the screen stale, which is how the tests
// check that a claim looks at the stored profile again before it pays.
class Rewards : public MenuFixture {
protected:
    // A profile past its first visit, with today's gift and calendar already taken.
    void startedProfile(int32_t goldAmount) {
        store.setInt(profile::kFirstStart, 1);
        store.setInt(profile::kGold, goldAmount);
        store.setInt(profile::skinKey(0), 1);
        // Both stamps copy device.day at the moment of the call. A stamp equal to today keeps the
        // gift button away and the calendar shut, so moving device.day afterwards, or overwriting
        // a stamp, makes the reward due again.
        store.setInt(profile::kGiftDay, device.day);
        store.setInt(profile::kNewDay, device.day);
        store.setInt(profile::kWeekDay, 1);
        store.setInt(profile::kWeeklyStart, 1);
        store.setInt(profile::kRateUs, 1);  // the rating prompt never covers the menu
    }
    // The calendar due on today's visit.
    void calendarDue(int weekDay) {
        store.setInt(profile::kWeekDay, weekDay);
        // 999 is no day of the month, so it differs from whatever device.day holds. Call this
        // after startedProfile(), which writes the same two keys and would undo it.
        store.setInt(profile::kNewDay, 999);
    }
    // Spawned effects carry the template's name plus "(Clone)". Objects already on their way out
    // are skipped, so the count covers live effects.
    int clonesOf(std::string_view name) {
        int n = 0;
        const std::string clone = std::string(name) + "(Clone)";
        world.forEachObject([&](GameObject& o) { n += o.name() == clone && !o.isBeingRemoved() ? 1 : 0; });
        return n;
    }
    // An informer is visible at local y 0 and hidden by moving it to another height, so it exists
    // in both states and exists() could not tell them apart.
    bool shown(std::string_view informer) { return named(informer).localPosition().y == 0; }
};

// ---------------------------------------------------------------- daily gift

TEST_F(Rewards, TheDailyGiftPaysOnceADayOfTheMonth) {
    device.day = 5;
    openMenu();  // fresh profile: "giftDay" 999
    ASSERT_TRUE(exists(menu::kDailyButton));
    click(menu::kDailyButton);
    // The fresh profile starts with 3950 gold and the gift adds 7000, 10950 in all.
    EXPECT_EQ(gold(), 3950 + 7000);
    EXPECT_EQ(store.getInt(profile::kGiftDay), 5);
    EXPECT_FALSE(exists(menu::kDailyButton));
    EXPECT_EQ(clonesOf("goldEffect"), 1);
    openMenu();
    EXPECT_FALSE(exists(menu::kDailyButton)) << "gone for the rest of the day";
    // Opening the menu on the 6th without claiming leaves the stamp at 5, which the last step of
    // this test relies on.
    device.day = 6;
    openMenu();
    EXPECT_TRUE(exists(menu::kDailyButton)) << "back the next day";
    device.day = 5;  // the 5th of the next month, no claim in between: still taken
    openMenu();
    EXPECT_FALSE(exists(menu::kDailyButton));
}

// A gift taken meanwhile (another visit) is not paid again from a screen that still shows it.
TEST_F(Rewards, AGiftAlreadyTakenTodayPaysNothing) {
    startedProfile(100);
    store.setInt(profile::kGiftDay, 999);
    openMenu();
    // The button was built while the gift was due and is still there to click. The claim has to
    // compare the stamp again, or the gift would be paid twice.
    store.setInt(profile::kGiftDay, device.day);
    click(menu::kDailyButton);
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(clonesOf("goldEffect"), 0);
}

// ---------------------------------------------------------------- calendar

TEST_F(Rewards, TheCalendarOpensOnANewDayOnlyAfterAFirstMatch) {
    startedProfile(0);
    calendarDue(1);
    // The calendar is due by its day stamp, so this flag alone holds it back. Starting a match
    // sets it to 1, as the crowd offer test below checks.
    store.setInt(profile::kWeeklyStart, 0);
    openMenu();
    EXPECT_EQ(cameraX(), menu::kPlayScreenX);
    store.setInt(profile::kWeeklyStart, 1);
    openMenu();
    EXPECT_EQ(cameraX(), menu::kCalendarScreenX);
    // Its shade covers the tabs: the calendar is left only by claiming.
    click(menu::kUpgradeTab);
    EXPECT_EQ(cameraX(), menu::kCalendarScreenX);
}

TEST_F(Rewards, DayOneGivesASkinFromFiveToEightAndShowsItFirst) {
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        startedProfile(0);
        calendarDue(1);
        // The store lives on through all 24 rounds, so a skin won with an earlier seed would still
        // be owned here. Clearing the four candidates gives each seed the same start and makes the
        // ownership check below meaningful.
        for (int i = 5; i <= 8; ++i) store.setInt(profile::skinKey(i), 0);
        // The seed is set before the menu opens, so the draw of each round is repeatable and a
        // failure can be traced by the seed printed with it.
        world.random().reseed(seed);
        // Without this the events of earlier rounds would add up and the count of exactly one
        // would fail from the second seed on.
        analytics.calls.clear();
        openMenu();
        ASSERT_EQ(cameraX(), menu::kCalendarScreenX);
        EXPECT_EQ(tintOf("b_day1"), (Color{0, 1, 0, 1}));
        EXPECT_NE(named("b_day1").get<ButtonZfix>(), nullptr);
        click("b_day1");
        const int won = store.getInt(profile::kShowSkin);
        EXPECT_GE(won, 5) << seed;
        EXPECT_LE(won, 8) << seed;
        EXPECT_EQ(store.getInt(profile::skinKey(won)), 1);
        EXPECT_EQ(menu().showSkin, won);
        EXPECT_EQ(store.getInt(profile::kWeekDay), 2);
        EXPECT_EQ(store.getInt(profile::kNewDay), device.day);
        EXPECT_EQ(cameraX(), menu::kPlayScreenX);
        EXPECT_TRUE(shown(menu::kSkinInformer));
        EXPECT_EQ(clonesOf("skinEffect"), 1);
        ASSERT_EQ(eventsNamed("skin_unlock"), 1);
        for (const auto& call : analytics.calls)
            if (call.name == "skin_unlock") {
                EXPECT_EQ(parameter(call, "skin_name"), std::to_string(won));
                EXPECT_EQ(parameter(call, "unlock_type"), "weekly_reward_b_day1");
                EXPECT_EQ(parameter(call, "skin_type"), "hero");
                EXPECT_EQ(parameter(call, "skin_rarity"), "common");
            }
        if (seed == 1) {
            // The skins screen opens on the won skin and the informer goes.
            click(menu::kSkinTab);
            // The stored index counts from 0 and the label from 1: winning skin 5 shows "6 / 45".
            EXPECT_EQ(textOf(menu::kSkinNumber), std::to_string(won + 1) + " / 45");
            click(menu::kPlayTab);
            EXPECT_FALSE(shown(menu::kSkinInformer));
        }
    }
}

TEST_F(Rewards, ADayClaimedTodayKeepsTheCalendarShutOnLaterVisits) {
    startedProfile(0);
    calendarDue(2);
    openMenu();
    click("b_day2");
    EXPECT_EQ(gold(), 2000);
    EXPECT_EQ(clonesOf("goldEffect"), 1);
    // The claim stamped today's day, so day 3 does not open although the week day has already
    // moved on to it.
    for (int visit = 0; visit < 3; ++visit) {
        openMenu();
        EXPECT_EQ(cameraX(), menu::kPlayScreenX);
    }
}

// Missing days never reset the cycle: the next claim is the day after the last one claimed.
TEST_F(Rewards, SkippedDaysResumeAtTheNextDayAndDaySevenWraps) {
    startedProfile(0);
    calendarDue(1);
    // Neighbouring days must differ, since a repeated day would keep the calendar shut. The gaps
    // (4 to 10, 11 to 20) and the step into a new month (28 to 2) must not disturb the order of
    // the claims.
    const int days[] = {3, 4, 10, 11, 20, 28, 2};  // days of the month of the seven visits
    int32_t expectedGold = 0;
    for (int claim = 1; claim <= 7; ++claim) {
        device.day = days[claim - 1];
        openMenu();
        ASSERT_EQ(cameraX(), menu::kCalendarScreenX) << claim;
        for (int day = 1; day <= 7; ++day) {
            GameObject& b = named(menu::dayButton(day));
            // The button tag marks the one day that can be claimed. Days before it are tinted
            // black and days after it white, both at 0.3 alpha, so on the third visit days 1 and 2
            // are dark and 4 to 7 are pale.
            EXPECT_EQ(b.tag(), day == claim ? tags::kButton : tags::kUntagged) << claim << " " << day;
            if (day < claim) {
                EXPECT_EQ(tintOf(menu::dayButton(day)), (Color{0, 0, 0, 0.3f}));
            } else if (day > claim) {
                EXPECT_EQ(tintOf(menu::dayButton(day)), (Color{1, 1, 1, 0.3f}));
            }
        }
        click(menu::dayButton(claim));
        expectedGold += menu::calendarDay(claim).gold;
        EXPECT_EQ(gold(), expectedGold) << claim;
        // The week day moves on by one with each claim, 3 to 4 for example, and returns to 1 after
        // day 7.
        EXPECT_EQ(store.getInt(profile::kWeekDay), claim == 7 ? 1 : claim + 1);
        EXPECT_EQ(cameraX(), menu::kPlayScreenX);
        if (claim == 7) {
            EXPECT_EQ(clonesOf("goldEffect"), 2) << "day 7 spawns two";
        }
    }
    // The loop takes its amounts from menu::calendarDay(), so it would follow a changed table
    // without failing. The literal total of 84000 pins the amounts themselves.
    EXPECT_EQ(expectedGold, 2000 + 5000 + 7000 + 70000);
}

TEST_F(Rewards, AWeekDayOutsideOneToSevenReadsAsDayOne) {
    for (int32_t bad : {0, 8, -3, 1000}) {
        startedProfile(0);
        calendarDue(bad);
        openMenu();
        EXPECT_EQ(named("b_day1").tag(), tags::kButton) << bad;
        click("b_day1");
        // The claim counts on from the day that was shown, not from the bad stored value: 1000
        // reads as 1, and 2 is written back.
        EXPECT_EQ(store.getInt(profile::kWeekDay), 2) << bad;
        EXPECT_EQ(cameraX(), menu::kPlayScreenX) << bad;
    }
}

// A screen that shows a day the profile no longer has due (another visit claimed it) pays nothing.
TEST_F(Rewards, OnlyTheDayThatIsDuePays) {
    startedProfile(0);
    calendarDue(4);
    openMenu();
    // The screen offers day 4 while the profile now says 5. The claim is refused, and the camera
    // stays on the calendar because nothing was taken.
    store.setInt(profile::kWeekDay, 5);
    click("b_day4");
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(store.getInt(profile::kWeekDay), 5);
    EXPECT_EQ(cameraX(), menu::kCalendarScreenX);
    // Now the week day matches again and the day stamp alone stands against the claim, so each of
    // the two conditions is tested by itself.
    store.setInt(profile::kWeekDay, 4);
    store.setInt(profile::kNewDay, device.day);  // and a day already paid today pays nothing
    click("b_day4");
    EXPECT_EQ(gold(), 0);
}

TEST_F(Rewards, ACalendarClaimIsOneUpdate) {
    startedProfile(0);
    calendarDue(3);
    UpdateLogStore& log = logUpdates();
    openMenu();
    // Taken after the menu has opened, so that whatever opening it wrote is not counted with the
    // claim.
    const size_t before = log.writes.size();
    click("b_day3");
    bool outside = false;
    // The week day and the day stamp have to be stored together. If the week day moved on without
    // the stamp, the calendar would open again on the same day and pay the next reward too.
    EXPECT_EQ(log.updatesSince(before, &outside).size(), 1u);
    EXPECT_FALSE(outside);
    EXPECT_EQ(log.inner.getInt(profile::kWeekDay), 4);
    EXPECT_EQ(log.inner.getInt(profile::kNewDay), device.day);
}

// ---------------------------------------------------------------- achievements

TEST_F(Rewards, AchievementsUnlockByTheBestCrowd) {
    startedProfile(0);
    store.setInt(profile::kMaxPet, 49);
    openMenu();
    // A best crowd of 49 passes the thresholds 10 and 25 but not 50, so the locks from the third
    // on remain. The bound is inclusive: 50 itself removes the third lock.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(exists(menu::lockName(n)), n >= 3) << n;
    EXPECT_TRUE(shown(menu::kAchievementInformer));
    store.setInt(profile::kMaxPet, 50);
    openMenu();
    EXPECT_FALSE(exists("b_a3"));
    EXPECT_TRUE(exists("b_a4"));
    // 9 is one short of the first threshold, so there is nothing to claim and the informer stays
    // hidden.
    store.setInt(profile::kMaxPet, 9);
    openMenu();
    for (int n = 1; n <= 9; ++n) EXPECT_TRUE(exists(menu::lockName(n))) << n;
    EXPECT_FALSE(shown(menu::kAchievementInformer));
}

TEST_F(Rewards, ClaimingAchievementNinePaysOnceAndStaysClaimed) {
    startedProfile(0);
    // 300 is exactly the ninth threshold, so all nine achievements are unlocked and eight stay
    // claimable after this claim.
    store.setInt(profile::kMaxPet, 300);
    openMenu();
    click(menu::kAchievementsButton);
    const Vec3 at = named("b_ach9").position();
    click("b_ach9");
    EXPECT_EQ(gold(), 10000);
    EXPECT_EQ(store.getInt(profile::achiKey(9)), 1);
    EXPECT_FALSE(exists("b_ach9"));
    EXPECT_EQ(tintOf("achievement9"), (Color{0, 1, 0, 1}));
    EXPECT_FALSE(shown(menu::kAchievementInformer)) << "any claim hides it";
    ASSERT_EQ(clonesOf("goldEffect"), 1);
    openMenu();
    // The claimed look comes from the stored flag when the menu opens: button and lock are gone,
    // the row is green, and the gold is not paid again.
    EXPECT_FALSE(exists("b_ach9"));
    EXPECT_FALSE(exists("b_a9"));
    EXPECT_EQ(tintOf("achievement9"), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(shown(menu::kAchievementInformer)) << "achievements 1 to 8 still wait";
    EXPECT_EQ(gold(), 10000);
    (void)at;
}

// A locked or claimed achievement pays nothing, whatever reaches its button.
TEST_F(Rewards, ALockedOrClaimedAchievementPaysNothing) {
    startedProfile(0);
    store.setInt(profile::kMaxPet, 30);
    openMenu();
    // The message goes straight to the button's object without a click. A best crowd of 30 is
    // below the fifth threshold of 100, so the claim itself has to refuse.
    named("b_ach5").sendMessage(messages::kSetAchiveActive);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(store.getInt(profile::achiKey(5)), 0);
    EXPECT_TRUE(exists("b_ach5"));
    // Achievement 2 needs 25 and is unlocked, so the stored flag is the one thing that stops this
    // payment.
    store.setInt(profile::achiKey(2), 1);  // claimed meanwhile on another visit
    click(menu::kAchievementsButton);
    click("b_ach2");
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(clonesOf("goldEffect"), 0);
    // Achievement 1 is unlocked and unclaimed. Its 300 gold shows that clicks do arrive on this
    // screen and that the zeros above are real refusals.
    click("b_ach1");
    EXPECT_EQ(gold(), 300);
}

TEST_F(Rewards, AnAchievementClaimIsOneUpdate) {
    startedProfile(0);
    store.setInt(profile::kMaxPet, 10);
    UpdateLogStore& log = logUpdates();
    openMenu();
    click(menu::kAchievementsButton);
    const size_t before = log.writes.size();
    click("b_ach1");
    bool outside = false;
    EXPECT_EQ(log.updatesSince(before, &outside).size(), 1u);
    EXPECT_FALSE(outside);
    // Flag and gold belong in the same update: gold stored without the flag could be claimed a
    // second time, and a flag without the gold would lose the reward.
    EXPECT_EQ(log.inner.getInt(profile::achiKey(1)), 1);
    EXPECT_EQ(log.inner.getInt(profile::kGold), 300);
}

// ---------------------------------------------------------------- social bonus and pages

TEST_F(Rewards, TheSocialBonusOpensThePageAndPaysOnce) {
    startedProfile(0);
    openMenu();
    click(menu::kShopTab);
    click(menu::kSocialBonusButton);
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(store.getInt(profile::kInstBtn), 1);
    EXPECT_EQ(browser.opened(), std::vector<std::string>{std::string(menu::kSocialPage)});
    EXPECT_FALSE(exists(menu::kSocialBonusButton));
    openMenu();
    EXPECT_FALSE(exists(menu::kSocialBonusButton));
}

TEST_F(Rewards, ASocialBonusTakenMeanwhilePaysNothing) {
    startedProfile(0);
    openMenu();
    // Set after the menu opened, so the bonus button is still on the shop screen.
    store.setInt(profile::kInstBtn, 1);
    click(menu::kShopTab);
    click(menu::kSocialBonusButton);
    EXPECT_EQ(gold(), 0);
    // The page opens all the same; just the gold is held back.
    EXPECT_EQ(browser.opened().size(), 1u);
}

TEST_F(Rewards, TheInfoScreenOpensTheThreePages) {
    startedProfile(0);
    openMenu();
    click(menu::kInfoButton);
    click(menu::kPolicyButton);
    click(menu::kSocialButton);
    click(menu::kVideoPageButton);
    // The vectors are compared whole, so the order of the pages and the absence of extra ones are
    // checked too.
    EXPECT_EQ(browser.opened(),
              (std::vector<std::string>{std::string(menu::kPrivacyPolicyPage), std::string(menu::kSocialPage),
                                        std::string(menu::kVideoPage)}));
    EXPECT_NE(std::string(menu::kPrivacyPolicyPage).find("/1/privacy_policy.html"), std::string::npos);
}

TEST_F(Rewards, OnlyWebAddressesReachThePageOpener) {
    openMenu();
    LogCapture log;
    EXPECT_TRUE(menu::openOutsidePage(world, "https://example.org/a?b=c"));
    EXPECT_FALSE(menu::openOutsidePage(world, "file:///etc/passwd"));
    // The https prefix alone is not enough: the space and the semicolon make this address
    // unacceptable.
    EXPECT_FALSE(menu::openOutsidePage(world, "https://x.org/; rm -rf ~"));
    EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://example.org/a?b=c"});
    // Each refused address logs one error, so the two refusals give two, and the accepted one adds
    // none.
    EXPECT_EQ(log.errors().size(), 2u);
}

// ---------------------------------------------------------------- starting a match

TEST_F(Rewards, PlayWithAVideoReadyOpensTheCrowdOffer) {
    startedProfile(0);
    // With a video ready, play shows the crowd offer instead of starting the match. With
    // addAds(false), as in the last test of this group, the same button starts the match directly.
    addAds(true);
    openMenu();
    click(menu::kPlayButton);
    EXPECT_EQ(world.activeScene(), names::kSceneMenu);
    EXPECT_EQ(named(menu::kCrowdOffer).localPosition(), Vec3::zero());
    click(menu::kCrowdButton);
    // The number tells the ads controller which reward is meant: 4 for the crowd here, 3 for the
    // gold video in the shop.
    EXPECT_EQ(adsRequests.back(), "ShowRewarded 4");
    EXPECT_EQ(world.activeScene(), names::kSceneMenu) << "the offer stays until the video pays";
    frames(60);  // "no, thanks" takes clicks from 1.5 s into the visit on
    click(menu::kNoCrowdButton);
    frames(2);
    EXPECT_EQ(world.activeScene(), names::kSceneGame);
    EXPECT_EQ(store.getInt(profile::kCrowdBonus), 0);
    EXPECT_EQ(store.getInt(profile::kWeeklyStart), 1);
}

TEST_F(Rewards, NoThanksWorksOnlyAfterOneAndAHalfSeconds) {
    startedProfile(0);
    addAds(true);
    // A bonus other than 0 makes the reset visible: it must survive the refused early click and be
    // cleared by the accepted one.
    store.setInt(profile::kCrowdBonus, 20);
    openMenu();
    press(menu::kPlayButton);
    frames(16);
    ASSERT_EQ(named(menu::kCrowdOffer).localPosition(), Vec3::zero());
    ASSERT_LE(menu().timers, 1.5f - 17.0f / 60.0f);
    click(menu::kNoCrowdButton);
    EXPECT_EQ(world.activeScene(), names::kSceneMenu);
    EXPECT_EQ(store.getInt(profile::kCrowdBonus), 20);
    frames(60);
    click(menu::kNoCrowdButton);
    frames(2);
    EXPECT_EQ(world.activeScene(), names::kSceneGame);
    EXPECT_EQ(store.getInt(profile::kCrowdBonus), 0);
}

TEST_F(Rewards, TheGoldVideoIsAskedOfTheAdsController) {
    startedProfile(0);
    addAds(false);
    openMenu();
    click(menu::kShopTab);
    click(menu::kVideoButton);
    EXPECT_EQ(adsRequests.back(), "ShowRewarded 3");
    click(menu::kPlayTab);
    // Leaving the shop first matters, since the play button is on the play screen.
    click(menu::kPlayButton);  // no video ready: the match starts
    frames(2);
    EXPECT_EQ(world.activeScene(), names::kSceneGame);
}

}  // namespace
}  // namespace hr::test
