// The skin stand, the skins screen, wearing and buying, through the shipped menu scene.
#include <gtest/gtest.h>

#include <string>

#include "arena/Controll.h"
#include "menu/MenuFixture.h"

namespace hr::test {
namespace {

// Most checks follow one path: set the profile, open the skins screen, step through the list with
// the arrows and compare the label, the panel and the copy on its holder. The arrow moves one skin
// per press, so the number of presses from skin 0 is the index reached.
class SkinsMenu : public MenuFixture {
protected:
    void startedProfile(int32_t goldAmount) {
        store.setInt(profile::kFirstStart, 1);
        store.setInt(profile::kGold, goldAmount);
        // Skin 0 is the one skin marked as owned here; a test that needs another sets its key
        // before opening the menu.
        store.setInt(profile::skinKey(0), 1);
        store.setInt(profile::kGiftDay, device.day);
        store.setInt(profile::kNewDay, device.day);  // the calendar was claimed today
        store.setInt(profile::kRateUs, 1);           // the rating prompt never covers the menu
    }
    // The index of the skin copy standing on the holder, from the template's name "skin<i> <name>".
    int skinOn(std::string_view holder) {
        // A result is given for exactly one live copy. Otherwise the count is folded into a
        // negative number, -100 for an empty holder and -102 for two copies, so a failed
        // comparison shows what was found.
        int found = -1, count = 0;
        for (const ObjectRef& c : named(holder).children()) {
            GameObject* o = c.get();
            if (!o || o->isBeingRemoved()) continue;
            ++count;
            // Dropping the four letters of "skin" leaves the digits first, and std::stoi stops at
            // the space after them: "skin12 name" gives 12. A name without digits there would
            // throw.
            found = std::stoi(o->name().substr(4));
        }
        return count == 1 ? found : -100 - count;
    }
    bool buyPanelShown() { return named(menu::kBuyPanel).localPosition().y == 0; }
    void openSkins() {
        openMenu();
        click(menu::kSkinTab);
    }
};

TEST_F(SkinsMenu, TheStandShowsTheWornSkin) {
    startedProfile(0);
    store.setInt(profile::kCurSkin, 12);
    openMenu();
    EXPECT_EQ(skinOn(menu::kSkinStand), 12);
    GameObject& copy = *named(menu::kSkinStand).children().front();
    // The world scale is a product of the scales up the hierarchy, hence the small tolerance.
    EXPECT_NEAR(copy.lossyScale().x, MainMenu::kStandScale, 1e-4f);
}

TEST_F(SkinsMenu, BrowsingWrapsAroundBothEnds) {
    startedProfile(0);
    openSkins();
    EXPECT_EQ(textOf(menu::kSkinNumber), "1 / 45");
    EXPECT_EQ(skinOn(menu::kSkinPlace), 0);
    // One step left of index 0 is index 44. The label follows at once, but the copy on the holder
    // is checked a frame later, after the old one has been replaced.
    press(menu::kLeftButton);
    EXPECT_EQ(textOf(menu::kSkinNumber), "45 / 45");
    frames(1);
    EXPECT_EQ(skinOn(menu::kSkinPlace), 44);
    press(menu::kRightButton);
    EXPECT_EQ(textOf(menu::kSkinNumber), "1 / 45");
    frames(1);
    EXPECT_EQ(skinOn(menu::kSkinPlace), 0);
    EXPECT_EQ(named(menu::kSkinGoldBg).localPosition(), Vec3::zero());
}

TEST_F(SkinsMenu, AnOwnedSkinShowsNoBuyPanelAndADearOneAFadedButton) {
    startedProfile(40000);
    openSkins();
    EXPECT_FALSE(buyPanelShown());
    press(menu::kRightButton);  // skin 1: 30000, affordable
    EXPECT_TRUE(buyPanelShown());
    EXPECT_EQ(named(menu::kBuyHere).localPosition(), Vec3::zero());
    EXPECT_EQ(textOf(menu::kSkinPrice), "30000");
    EXPECT_EQ(named(menu::kBuyButton).tag(), tags::kButton);
    EXPECT_EQ(tintOf(menu::kBuyButton), Color::white());
    // Four more presses lead from skin 1 to skin 5. With 40000 gold the first price was within
    // reach and this one is not.
    for (int k = 0; k < 4; ++k) press(menu::kRightButton);  // skin 5: 50000, too dear
    EXPECT_EQ(textOf(menu::kSkinPrice), "50000");
    // Losing the button tag goes with the fading, and the click that follows must change neither
    // gold nor ownership.
    EXPECT_EQ(named(menu::kBuyButton).tag(), tags::kUntagged);
    EXPECT_EQ(tintOf(menu::kBuyButton), (Color{1, 1, 1, 0.2f}));
    click(menu::kBuyButton);
    EXPECT_EQ(gold(), 40000);
    EXPECT_EQ(store.getInt(profile::skinKey(5)), 0);
}

TEST_F(SkinsMenu, BuyingSkinSevenPaysWearsAndReportsIt) {
    startedProfile(60000);
    openSkins();
    for (int k = 0; k < 7; ++k) press(menu::kRightButton);
    ASSERT_EQ(textOf(menu::kSkinPrice), "50000");
    click(menu::kBuyButton);
    // 60000 - 50000 leaves 10000. Buying also puts the skin on, so the worn and the shown skin
    // both become 7.
    EXPECT_EQ(gold(), 10000);
    EXPECT_EQ(store.getInt(profile::skinKey(7)), 1);
    EXPECT_EQ(store.getInt(profile::kCurSkin), 7);
    EXPECT_EQ(store.getInt(profile::kShowSkin), 7);
    EXPECT_FALSE(buyPanelShown());
    EXPECT_EQ(skinOn(menu::kSkinStand), 7);
    ASSERT_EQ(eventsNamed("skin_unlock"), 1);
    for (const auto& call : analytics.calls) {
        if (call.name != "skin_unlock") continue;
        EXPECT_EQ(parameter(call, "skin_type"), "hero");
        EXPECT_EQ(parameter(call, "skin_name"), "7");
        EXPECT_EQ(parameter(call, "skin_rarity"), "common");
        EXPECT_EQ(parameter(call, "unlock_type"), "user_choice");
    }
    // The next match dresses the hero in it.
    click(menu::kPlayTab);
    click(menu::kPlayButton);
    frames(2);
    ASSERT_EQ(world.activeScene(), names::kSceneGame);
    auto* hero = named(names::kHero).get<Controll>();
    ASSERT_TRUE(hero && hero->skinnn);
    // rfind with position 0 can match at the start alone, which makes it a prefix test. The space
    // ends the number, so skin1 would not be taken for skin12.
    EXPECT_EQ(hero->skinnn->name().rfind("skin7 ", 0), 0u) << hero->skinnn->name();
}

TEST_F(SkinsMenu, WearingAnOwnedSkinGoesBackToThePlayScreen) {
    startedProfile(0);
    store.setInt(profile::skinKey(3), 1);
    openSkins();
    for (int k = 0; k < 3; ++k) press(menu::kRightButton);
    ASSERT_FALSE(buyPanelShown());
    click(menu::kSelectButton);
    EXPECT_EQ(store.getInt(profile::kCurSkin), 3);
    EXPECT_EQ(store.getInt(profile::kShowSkin), 3);
    EXPECT_EQ(cameraX(), menu::kPlayScreenX);
    // The selected tab is opaque and the one just left drops to 0.12 alpha.
    EXPECT_EQ(tintOf(menu::kPlayTab), Color::white());
    EXPECT_EQ(tintOf(menu::kSkinTab), (Color{1, 1, 1, 0.12f}));
    EXPECT_EQ(skinOn(menu::kSkinStand), 3);
}

// The buy panel covers "b_select" while a skin is not owned; even with the panel out of the way
// (a stale screen), an unowned skin is not worn.
TEST_F(SkinsMenu, AnUnownedSkinIsNeverWorn) {
    startedProfile(0);
    openSkins();
    press(menu::kRightButton);
    click(menu::kSelectButton);
    EXPECT_EQ(store.getInt(profile::kCurSkin), 0);
    // With the panel gone the click does reach the select button, so here the ownership check has
    // to refuse it. The camera staying on the skins screen shows that nothing was accepted.
    named(menu::kBuyPanel).setLocalPosition({0, 999, 0});
    click(menu::kSelectButton);
    EXPECT_EQ(store.getInt(profile::kCurSkin), 0);
    EXPECT_EQ(cameraX(), menu::kSkinScreenX);
}

// A skin bought meanwhile (another visit, a reward) is not sold again from a stale screen, and
// the price is the table's, not the label's.
TEST_F(SkinsMenu, BuyingChargesTheTablePriceAndNeverForAnOwnedSkin) {
    startedProfile(100000);
    openSkins();
    for (int k = 0; k < 2; ++k) press(menu::kRightButton);
    // The label is overwritten to prove that the charge is not read from it: 100000 - 30000 leaves
    // 70000, not 99999.
    named(menu::kSkinPrice).get<TextMesh>()->text = "1";
    click(menu::kBuyButton);
    EXPECT_EQ(gold(), 70000);
    EXPECT_EQ(store.getInt(profile::skinKey(2)), 1);
    press(menu::kRightButton);  // skin 3 on sale
    ASSERT_TRUE(buyPanelShown());
    // The panel was laid out while skin 3 was unowned and still offers it. The purchase must look
    // at the stored key again, so the gold stays and no second unlock event is sent.
    store.setInt(profile::skinKey(3), 1);
    click(menu::kBuyButton);
    EXPECT_EQ(gold(), 70000);
    EXPECT_EQ(eventsNamed("skin_unlock"), 1);
}

TEST_F(SkinsMenu, APurchaseWritesItsKeysAsOneUpdate) {
    startedProfile(100000);
    UpdateLogStore& log = logUpdates();
    openSkins();
    press(menu::kRightButton);
    const size_t before = log.writes.size();
    click(menu::kBuyButton);
    bool outside = false;
    // Ownership and gold are stored together; split in two, an interruption between them could
    // take the gold without giving the skin, or the reverse.
    EXPECT_EQ(log.updatesSince(before, &outside).size(), 1u);
    EXPECT_FALSE(outside);
    EXPECT_EQ(log.inner.getInt(profile::skinKey(1)), 1);
    EXPECT_EQ(log.inner.getInt(profile::kGold), 70000);
}

TEST_F(SkinsMenu, AnotherTabAfterTheSkinsScreenEndsTheBrowsingAtTheWornSkin) {
    startedProfile(0);
    store.setInt(profile::kCurSkin, 0);
    openSkins();
    press(menu::kRightButton);
    press(menu::kRightButton);
    click(menu::kUpgradeTab);
    // Browsing had reached skin 2 without wearing it. Leaving by another tab drops that position,
    // so the next visit to the skins screen starts at the worn skin.
    EXPECT_EQ(menu().showSkin, 0);
    click(menu::kSkinTab);
    EXPECT_EQ(textOf(menu::kSkinNumber), "1 / 45");
}

TEST_F(SkinsMenu, StoredSkinsOutsideTheListShowSkinZeroAndStayStored) {
    // 45 is the first index past the list of 45 skins, and the other values lie far above or below
    // it.
    for (int32_t bad : {45, 99, -1, std::numeric_limits<int32_t>::min()}) {
        startedProfile(0);
        store.setInt(profile::kCurSkin, bad);
        store.setInt(profile::kShowSkin, bad);
        openMenu();
        EXPECT_EQ(skinOn(menu::kSkinStand), 0) << bad;
        EXPECT_EQ(menu().showSkin, 0) << bad;
        // The fallback applies to what is shown and is not written back, so the odd value survives
        // opening the menu and visiting the skins screen.
        EXPECT_EQ(store.getInt(profile::kCurSkin), bad);
        EXPECT_EQ(store.getInt(profile::kShowSkin), bad);
        click(menu::kSkinTab);
        EXPECT_EQ(textOf(menu::kSkinNumber), "1 / 45") << bad;
        EXPECT_EQ(store.getInt(profile::kCurSkin), bad);
        // The match falls back to skin 0 as well.
        click(menu::kPlayTab);
        click(menu::kPlayButton);
        frames(2);
        ASSERT_EQ(world.activeScene(), names::kSceneGame);
        EXPECT_EQ(named(names::kHero).get<Controll>()->skinnn->name().rfind("skin0 ", 0), 0u);
    }
}

}  // namespace
}  // namespace hr::test
