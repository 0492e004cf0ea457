// MainMenu: the gold balance, the gold effect and the upgrades.
#include <string>

#include "menu/MainMenu.h"
#include "menu/MenuNames.h"
#include "menu/MenuProfile.h"
#include "menu/MenuTables.h"
#include "menu/UpgradePrice.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Visuals.h"
#include "state/ProfileKeys.h"

namespace hr {

// SetGold(0) only refreshes the label: opening the menu writes nothing.
void MainMenu::SetGold(int gd) {
    const int32_t gold =
        gd == 0 ? store().getInt(profile::kGold) : menu::addToKey(store(), profile::kGold, gd);
    presentation::showText(world().find(menu::kGoldLabel), std::to_string(gold));
}

void MainMenu::GoldEffect() { spawnGoldEffectAt(gameObject()); }

void MainMenu::spawnGoldEffectAt(const GameObject& where) {
    GameObject* effect = goldEffect.get();
    if (!effect) return;
    world().instantiate(goldEffect, where.position(), effect->rotation());
}

void MainMenu::SkillSet(int skill) {
    const std::string key = profile::skillKey(skill);
    store().setInt(key, menu::saturatedSum(menu::menuLevel(store().getInt(key)), 1));
    refreshLevelLabels();
}

void MainMenu::refreshLevelLabels() {
    World& w = world();
    for (int n = profile::kFirstSkill; n <= profile::kLastSkill; ++n)
        presentation::showText(w.find(menu::levelLabel(n)),
                               menu::levelText(n, store().getInt(profile::skillKey(n))));
}

// The price comes from the stored level, in 64 bits, never from the label: a label can be stale
// or hold a price that wrapped.
void MainMenu::onUpgrade(GameObject& clicked) {
    int n = 0;
    for (size_t i = 0; i < menu::kUpgradeButtons.size(); ++i)
        if (clicked.name() == menu::kUpgradeButtons[i]) n = int(i) + 1;
    if (n == 0) return;
    bool bought = false;
    menu::writeTogether(store(), [&](KeyValueStore& s) {
        const int64_t price = menu::upgradePrice(s.getInt(profile::skillKey(n)));
        if (!menu::affordable(s.getInt(profile::kGold), price)) return;
        SetGold(static_cast<int>(-price));
        SkillSet(n);
        bought = true;
    });
    if (!bought) return;
    for (const ObjectRef& child : clicked.children())
        if (GameObject* label = child.get(); label && label->name() == menu::kPriceLabel)
            label->sendMessage(UpgradePrice::kSetUpMessage);
}

}  // namespace hr
