// The rating prompt: when it shows over the visits to the menu, what each answer stores and
// reports, the store page it opens, and odd stored values.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/MemoryStore.h"
#include "services/AnalyticsLogger.h"
#include "services/RateUs.h"
#include "services/ServiceTestSupport.h"
#include "state/FirstStartProfile.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"
#include "support/ShippedWorld.h"

namespace hr::test {
namespace {

// Keeps the addresses instead of opening them, so a test can check both how many pages were asked
// for and the exact text of each.
class RecordingBrowser final : public Browser {
public:
    std::vector<std::string> opened;
    void openUrl(const std::string& url) override { opened.push_back(url); }
};

// The store address expected in the tests is built from this host and package. The package stays
// writable so that a test can put odd characters into it.
class PackageDevice final : public Device {
public:
    std::string package = "com.herdrush.game";
    std::string packageIdentifier() const override { return package; }
    std::string storeHost() const override { return "store.test"; }
    std::string deviceUniqueIdentifier() const override { return "id"; }
    std::string systemLanguage() const override { return "en"; }
    int localDayOfMonth() const override { return 1; }
    int64_t utcNowTicks() const override { return 0; }
};

class RateUsTest : public ::testing::Test {
protected:
    RateUsTest() {
        world.setStore(&store);
        world.services().analytics = &analytics;
        world.services().browser = &browser;
        world.services().device = &device;
        world.create("AnalyticsLogger").add<AnalyticsLogger>();
        // Each load builds a new panel that starts at kHiddenPosition, so a panel found at
        // kShownPosition was moved there by RateUs. What carries over from visit to visit is the
        // store.
        world.registerScene("menu", [](World& w) {
            w.create(std::string(names::kRateGame))
                .add<RateUs>()
                .gameObject()
                .setLocalPosition(RateUs::kHiddenPosition);
        });
    }
    // One visit to the menu; true when the prompt is on screen.
    bool visit() {
        // No frame runs between the load and the check, so the decision to show has to be made
        // within loadSceneNow.
        world.loadSceneNow("menu");
        return panel().localPosition() == RateUs::kShownPosition;
    }
    // Looked up afresh on each call because a menu load builds another panel; a reference kept
    // across visit() would belong to the earlier one.
    GameObject& panel() { return *world.find(names::kRateGame); }
    // Hands the answer straight to the panel without a button press; RateUsMenuTest below goes
    // through the real button.
    void send(std::string_view message) { panel().sendMessage(message); }
    // The visits, 1 on, on which the prompt showed, over `visits` of them.
    std::vector<int> shownOn(int visits) {
        // The numbering restarts at 1 on each call while the stored count carries on: after a
        // first shownOn(4), a result of 24 means the 28th visit overall.
        std::vector<int> shown;
        for (int v = 1; v <= visits; ++v)
            if (visit()) shown.push_back(v);
        return shown;
    }

    MemoryStore store;
    RecordingAnalytics analytics;
    RecordingBrowser browser;
    PackageDevice device;
    // Declared last so that it is destroyed first, while the store and services it points to still
    // exist.
    World world;
};

TEST_F(RateUsTest, ShowsOnTheFourthVisitAndEveryFourthAfterWhenLeftUnanswered) {
    EXPECT_EQ(shownOn(12), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(store.getInt(profile::kRateTik), 0) << "showing puts the count back to 0";
}

TEST_F(RateUsTest, ADeclineWaitsTwentyFourVisits) {
    EXPECT_EQ(shownOn(4), (std::vector<int>{4}));
    send(messages::kCancelAction);
    // The prompt needs a count of 4. Showing left 0, the decline lowers that to -20, and -20 + 24
    // = 4, so the 24th visit from here is the next one to show.
    EXPECT_EQ(store.getInt(profile::kRateTik), -20);
    EXPECT_EQ(panel().localPosition(), RateUs::kHiddenPosition);
    EXPECT_EQ(shownOn(24), (std::vector<int>{24}));
    ASSERT_FALSE(analytics.calls.empty());
    const auto& report = analytics.calls.back();
    EXPECT_EQ(report.name, "rate_us");
    // An ASSERT, because the lines below index entries 2 and 3. std::get throws if the value holds
    // another type, so the answer must be reported as text and not as a number.
    ASSERT_EQ(report.parameters.size(), 4u);
    EXPECT_EQ(std::get<std::string>(report.parameters[2].value), "new_version");
    EXPECT_EQ(std::get<std::string>(report.parameters[3].value), "1");
    EXPECT_TRUE(browser.opened.empty());
}

TEST_F(RateUsTest, AcceptingOpensTheStorePageAndThePromptNeverShowsAgain) {
    EXPECT_EQ(shownOn(4), (std::vector<int>{4}));
    send(messages::kRateAction);
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], "https://store.test/store/apps/details?id=com.herdrush.game");
    EXPECT_EQ(store.getInt(profile::kRateUs), 1);
    // The same slot that carries "1" for a decline carries "5" for an accepted prompt.
    EXPECT_EQ(std::get<std::string>(analytics.calls.back().parameters[3].value), "5");
    EXPECT_EQ(panel().localPosition(), RateUs::kHiddenPosition);
    // 1000 is far past the 4 that brings the prompt up, so what holds it back here is the stored
    // kRateUs of 1 and not a low count.
    store.setInt(profile::kRateTik, 1000);
    EXPECT_TRUE(shownOn(30).empty()) << "whatever the count holds";
}

TEST_F(RateUsTest, APackageIdentifierWithOddCharactersIsPercentEncoded) {
    // Left as it is, the & would end the id and start a second query parameter. The é is two bytes
    // in UTF-8, C3 A9, and so becomes two escapes.
    device.package = "com.herd rush&id=2/é";
    EXPECT_EQ(shownOn(4), (std::vector<int>{4}));
    send(messages::kRateAction);
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0],
              "https://store.test/store/apps/details?id=com.herd%20rush%26id%3D2%2F%C3%A9");
    EXPECT_EQ(RateUs::percentEncode("A-z_0.9~"), "A-z_0.9~");
    // The explicit length keeps the leading NUL; built from the bare literal, the string would be
    // empty.
    EXPECT_EQ(RateUs::percentEncode(std::string("\0\n?#", 4)), "%00%0A%3F%23");
}

TEST_F(RateUsTest, OddStoredValuesNeitherCrashNorWrap) {
    struct Case {
        int32_t ratetik, rateus;
        bool shown;
    } cases[] = {
        {std::numeric_limits<int32_t>::max(), 0, true},  // stays at the top instead of wrapping
        {std::numeric_limits<int32_t>::min(), 0, false},
        {-5, 0, false},
        {3, 0, true},
        {3, 7, true},  // only exactly 1 means accepted
        {3, -1, true},
        {3, 1, false},
    };
    // Both keys are overwritten before each visit, so no row depends on what the row before it
    // left in the store.
    for (const Case& c : cases) {
        store.setInt(profile::kRateTik, c.ratetik);
        store.setInt(profile::kRateUs, c.rateus);
        // The visit itself counts: a stored 3 becomes 4 and shows, while -5 becomes -4 and does
        // not.
        EXPECT_EQ(visit(), c.shown) << c.ratetik << " " << c.rateus;
        // countTik holds the count reached even when showing has put the stored one back to 0, so
        // it may not lie below the starting value. For the maximum it only has to be positive,
        // since a wrap would give -2147483648.
        EXPECT_GE(panel().get<RateUs>()->countTik,
                  c.ratetik == std::numeric_limits<int32_t>::max() ? 1 : c.ratetik)
            << "no wrap to the most negative count";
    }
    // Text under a key that is otherwise read as a number. The result of the visit is dropped:
    // what counts is that the load returns.
    store.setString(profile::kRateTik, "not a number");
    EXPECT_NO_FATAL_FAILURE(visit());
}

}  // namespace
}  // namespace hr::test

namespace hr::test {
namespace {

// The prompt as the shipped menu holds it: on "8.RateGame", shown on the fourth visit, and its
// "b_rate" button opening the store page.
TEST(RateUsMenuTest, TheShippedMenuShowsThePromptOnTheFourthVisitAndRatesThroughItsButton) {
    ShippedWorld menu;
    PackageDevice device;
    RecordingBrowser browser;
    menu.world.services().device = &device;
    menu.world.services().browser = &browser;
    ensureFirstStartProfile(menu.store, menu.world.random());
    std::vector<int> shown;
    for (int visit = 1; visit <= 4; ++visit) {
        menu.load(names::kSceneMenu);
        menu.driver.runFrames(2);
        ASSERT_NE(menu.named(names::kRateGame).get<RateUs>(), nullptr);
        if (menu.named(names::kRateGame).localPosition() == RateUs::kShownPosition) shown.push_back(visit);
    }
    // The loop ends on the visit that shows the panel, so the button is on screen when its
    // position is taken below.
    EXPECT_EQ(shown, (std::vector<int>{4}));
    // The player presses "b_rate" on the panel.
    GameObject& rate = menu.named("b_rate");
    // A tap is given in screen coordinates, so the button's world position is projected through
    // the main camera of the scene just loaded.
    const Vec3 p = menu.world.render().mainCamera()->worldToScreenPoint(rate.position());
    menu.tap({p.x, p.y});
    menu.driver.runFrames(30);
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], "https://store.test/store/apps/details?id=com.herdrush.game");
    EXPECT_EQ(menu.store.getInt(profile::kRateUs), 1);
    EXPECT_EQ(menu.named(names::kRateGame).localPosition(), RateUs::kHiddenPosition);
}

}  // namespace
}  // namespace hr::test
