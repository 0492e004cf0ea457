// Gold, the gold effect and the upgrades, through the shipped menu scene.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "menu/CoinsEffect.h"
#include "menu/MenuFixture.h"

namespace hr::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class GoldAndUpgrades : public MenuFixture {
protected:
    // Call before openMenu. With the first start marked as done, the menu does not write its own
    // opening values (3950 gold) over these, and a gift day equal to today leaves no daily gift on
    // offer.
    void startedProfile(int32_t goldAmount) {
        store.setInt(profile::kFirstStart, 1);
        store.setInt(profile::kGold, goldAmount);
        for (int n = 1; n <= 4; ++n) store.setInt(profile::skillKey(n), 1);
        store.setInt(profile::skinKey(0), 1);
        store.setInt(profile::kGiftDay, device.day);
    }
    // Upgrades count from 1 but the button array from 0. A missing label gives a text no price can
    // equal, so the check fails instead of crashing.
    std::string priceOf(int n) {
        GameObject* label = named(menu::kUpgradeButtons[size_t(n - 1)]).findChild(menu::kPriceLabel).get();
        auto* t = label ? label->get<TextMesh>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool upgradeInformerShown() { return named(menu::kUpgradeInformer).localPosition().y == 0; }
    // Clicks are aimed at screen points, so the camera has to be on the upgrade screen before an
    // upgrade is clicked.
    void openUpgrades() {
        openMenu();
        click(menu::kUpgradeTab);
    }
};

TEST_F(GoldAndUpgrades, AFreshProfileShowsLevelOneAndFourPricesOf1200) {
    openMenu();
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(priceOf(n), "1200") << n;
    EXPECT_EQ(textOf("t_lvl1"), "1");
    EXPECT_EQ(textOf("t_lvl2"), "1");
    EXPECT_EQ(textOf("t_lvl3"), "3%");
    EXPECT_EQ(textOf("t_lvl4"), "+5");
}

TEST_F(GoldAndUpgrades, LabelsShowThePriceOfTheStoredLevel) {
    startedProfile(0);
    // The price starts at 1200 and doubles per level, 1200 * 2^(level - 1): level 5 costs 1200 *
    // 16 = 19200. Level 22 is the first above the 32-bit maximum, and its price is still shown in
    // full.
    const std::pair<int32_t, const char*> cases[] = {{1, "1200"},    {2, "2400"},        {5, "19200"},
                                                     {10, "614400"}, {22, "2516582400"}, {60, "MAX"}};
    for (auto [level, text] : cases) {
        store.setInt(profile::kSkill1, level);
        openMenu();
        EXPECT_EQ(priceOf(1), text) << level;
        EXPECT_EQ(textOf("t_lvl1"), std::to_string(level));
    }
}

TEST_F(GoldAndUpgrades, TheExactPriceBuysTheLevelAndLeavesNoGold) {
    startedProfile(2400);
    store.setInt(profile::kSkill2, 2);
    openUpgrades();
    click("b_pets");
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(store.getInt(profile::kSkill2), 3);
    EXPECT_EQ(priceOf(2), "4800");
    EXPECT_EQ(textOf("t_lvl2"), "3");
    EXPECT_EQ(textOf(menu::kGoldLabel), "0");
}

TEST_F(GoldAndUpgrades, OneGoldShortChangesNothing) {
    startedProfile(2399);
    store.setInt(profile::kSkill3, 2);
    openUpgrades();
    click("b_chance2pets");
    EXPECT_EQ(gold(), 2399);
    EXPECT_EQ(store.getInt(profile::kSkill3), 2);
    EXPECT_EQ(priceOf(3), "2400");
    EXPECT_EQ(textOf("t_lvl3"), "6%");
}

TEST_F(GoldAndUpgrades, TheUpgradeInformerFollowsTheGoldAfterTheClick) {
    startedProfile(4000);
    openUpgrades();
    EXPECT_TRUE(upgradeInformerShown());
    click("b_speed");
    EXPECT_EQ(gold(), 2800);
    // At 2800 gold the informer is hidden although the next prices, 2400 and 1200, could be paid,
    // so it does not simply mean that something is affordable.
    EXPECT_FALSE(upgradeInformerShown());
    EXPECT_EQ(textOf("t_lvl4"), "+5");
    click("b_bonusPets");
    EXPECT_EQ(textOf("t_lvl4"), "+10");
    EXPECT_EQ(gold(), 1600);
}

// A price computed in 32 bits from the label goes negative past level 21 and then adds gold; the
// price comes from the level in 64 bits, so such a level is simply never affordable.
TEST_F(GoldAndUpgrades, LevelsWhosePriceWouldWrapIn32BitsAreNeverBought) {
    // In 32 bits level 22 would cost -1778384896 and levels 32 to 40 would cost 0. Level 53 is the
    // last whose price fits in signed 64 bits; 54 and kMax lie beyond it, where the doubling
    // itself would overflow.
    for (int32_t level : {22, 32, 33, 34, 40, 53, 54, kMax}) {
        startedProfile(kMax);
        store.setInt(profile::kSkill4, level);
        openUpgrades();
        click("b_bonusPets");
        EXPECT_EQ(gold(), kMax) << level;
        EXPECT_EQ(store.getInt(profile::kSkill4), level) << level;
    }
}

// The price label can be stale or scribbled over; the purchase charges the level's price.
TEST_F(GoldAndUpgrades, ThePriceComesFromTheLevelNotFromTheLabel) {
    startedProfile(10000);
    store.setInt(profile::kSkill1, 3);
    openUpgrades();
    named("b_speed").findChild(menu::kPriceLabel)->get<TextMesh>()->text = "1";
    click("b_speed");
    EXPECT_EQ(gold(), 10000 - 4800);
    EXPECT_EQ(priceOf(1), "9600");
}

TEST_F(GoldAndUpgrades, AnUpgradeWritesItsGoldAndLevelAsOneUpdate) {
    startedProfile(5000);
    // Swaps the world's store for a logging copy, so later writes are read from log.inner; the
    // plain store no longer sees them. It has to follow startedProfile, whose values it copies.
    UpdateLogStore& log = logUpdates();
    openUpgrades();
    // Taken once the menu is open, so the writes of its creation are not counted with the
    // purchase.
    const size_t before = log.writes.size();
    click("b_speed");
    bool outside = false;
    EXPECT_EQ(log.updatesSince(before, &outside).size(), 1u);
    EXPECT_FALSE(outside);
    EXPECT_EQ(log.inner.getInt(profile::kGold), 3800);
    EXPECT_EQ(log.inner.getInt(profile::kSkill1), 2);
}

TEST_F(GoldAndUpgrades, SetGoldByMessageAddsAndSaturates) {
    startedProfile(100);
    openMenu();
    named(names::kGui).sendMessage(messages::kSetGold, 5000);
    EXPECT_EQ(gold(), 5100);
    EXPECT_EQ(textOf(menu::kGoldLabel), "5100");
    // 5100 + kMax does not fit in 32 bits, so the gold stops at kMax; taking kMax away again then
    // lands exactly on 0.
    named(names::kGui).sendMessage(messages::kSetGold, kMax);
    EXPECT_EQ(gold(), kMax);
    EXPECT_EQ(textOf(menu::kGoldLabel), std::to_string(kMax));
    named(names::kGui).sendMessage(messages::kSetGold, -kMax);
    EXPECT_EQ(gold(), 0);
}

TEST_F(GoldAndUpgrades, TheGoldEffectsCoinsFlyToTheGoldIconAndGo) {
    startedProfile(0);
    openMenu();
    named(names::kGui).sendMessage(messages::kGoldEffect);
    frames(1);
    // These pointers are good only while the coins live, so the final count goes through the world
    // again.
    std::vector<CoinsEffect*> coins;
    // Templates may carry the component too, and are left out here and in the last count.
    world.forEachObject([&](GameObject& o) {
        if (auto* c = o.get<CoinsEffect>(); c && !o.isTemplate()) coins.push_back(c);
    });
    ASSERT_EQ(coins.size(), 8u);
    const Vec3 icon = named(menu::kGoldIcon).position();
    std::vector<float> startDistance;
    for (CoinsEffect* c : coins) {
        EXPECT_EQ(c->mainGoldIco, named(menu::kGoldIcon).ref());
        EXPECT_LE(c->timer, CoinsEffect::kLongestWait);
        startDistance.push_back(distance(c->gameObject().position(), icon));
    }
    frames(60);  // 1 s: every coin has waited and is on its way
    int closer = 0;
    for (size_t i = 0; i < coins.size(); ++i)
        if (distance(coins[i]->gameObject().position(), icon) < startDistance[i] * 0.5f) ++closer;
    EXPECT_EQ(closer, 8);
    frames(75);  // 2.25 s: the longest wait and the flight are over
    int left = 0;
    world.forEachObject([&](GameObject& o) { left += o.get<CoinsEffect>() && !o.isTemplate() ? 1 : 0; });
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(exists("goldEffect(Clone)"));
}

}  // namespace
}  // namespace hr::test
