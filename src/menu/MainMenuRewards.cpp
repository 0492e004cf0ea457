// MainMenu: the daily gift, the social-page bonus, the weekly calendar and the achievements.
#include <string>

#include "menu/MainMenu.h"
#include "menu/MenuNames.h"
#include "menu/MenuProfile.h"
#include "menu/MenuTables.h"
#include "menu/OutsidePages.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {

// Once a day of the month: the gift pays only while "giftDay" is not today.
void MainMenu::onDaily(GameObject& clicked) {
    World& w = world();
    const int today = menu::todayOfMonth(w);
    bool paid = false;
    menu::writeTogether(store(), [&](KeyValueStore& s) {
        if (s.getInt(profile::kGiftDay) == today) return;
        s.setInt(profile::kGiftDay, today);
        SetGold(menu::kDailyGiftGold);
        paid = true;
    });
    w.destroy(clicked.ref());
    if (paid) spawnGoldEffectAt(clicked);
}

// Once per profile: a bonus already taken opens the page and pays nothing.
void MainMenu::onSocialBonus(GameObject& clicked) {
    World& w = world();
    menu::openOutsidePage(w, menu::kSocialPage);
    bool paid = false;
    menu::writeTogether(store(), [&](KeyValueStore& s) {
        if (s.getInt(profile::kInstBtn) != 0) return;
        SetGold(menu::kSocialBonusGold);
        s.setInt(profile::kInstBtn, 1);
        paid = true;
    });
    w.destroy(clicked.ref());
    if (paid) spawnGoldEffectAt(clicked);
}

int MainMenu::drawRewardSkin(int day) {
    const menu::CalendarDay reward = menu::calendarDay(day);
    const int end = reward.skinEnd == menu::kSkinCountEnd ? skinCount() : reward.skinEnd;
    return world().random().rangeExclusive(reward.skinFrom, end);
}

// Only the day that is due pays, and only on a day of the month the calendar has not paid on yet.
void MainMenu::onDay(GameObject& clicked) {
    World& w = world();
    const int day = clicked.name()[menu::kNumberPosition] - '0';
    const int today = menu::todayOfMonth(w);
    const menu::CalendarDay reward = menu::calendarDay(day);
    int wonSkin = -1;
    bool paid = false;
    menu::writeTogether(store(), [&](KeyValueStore& s) {
        if (day != menu::storedWeekDay(s) || s.getInt(profile::kNewDay) == today) return;
        s.setInt(profile::kWeekDay, day < menu::kCalendarDays ? day + 1 : 1);
        if (reward.gold > 0) SetGold(reward.gold);
        if (reward.skin) {
            wonSkin = drawRewardSkin(day);
            s.setInt(profile::kShowSkin, wonSkin);
            s.setInt(profile::skinKey(wonSkin), profile::kMarked);
        }
        s.setInt(profile::kNewDay, today);
        paid = true;
    });
    if (!paid) return;
    // The play screen first, so the effects appear where the player now looks.
    moveCamera(menu::kPlayScreenX);
    if (wonSkin >= 0) {
        showSkin = wonSkin;
        if (GameObject* effect = skinEffect.get())
            w.instantiate(skinEffect, gameObject().position(),
                          goldEffect ? goldEffect->rotation() : effect->rotation());
        reportSkinUnlock(wonSkin, "weekly_reward_" + clicked.name());
    }
    for (int k = 0; k < reward.goldEffects; ++k) GoldEffect();
}

// The item checks the claim against the profile; coins fly only when it paid, which the item
// shows by removing its button.
void MainMenu::onAchievement(GameObject& clicked) {
    clicked.sendMessage(messages::kSetAchiveActive);
    if (clicked.isBeingRemoved()) spawnGoldEffectAt(clicked);
}

}  // namespace hr
