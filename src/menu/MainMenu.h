#pragma once
// The menu's controller on "GUI": the first-start setup, click detection and dispatch by the
// clicked object's name, the screens and tabs, the start of a match, the name entry, and the gold,
// upgrade, skin and reward operations the buttons lead to.
//
// Clicks: a ray from the main camera through the pointer picks the first collider within 100
// units. A "Button" is dispatched 0.25 s later, while its press bounce plays; a "ButtonNoEffect"
// in the same frame. A click before the dispatch replaces the pending one.
//
// Every claim checks its condition again in the saved profile and writes all of its keys as one
// unit, so a stale screen, a second click or a kill in the middle pays nothing twice.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class KeyValueStore;
class SkinCollector;

class MainMenu : public Behaviour<MainMenu> {
public:
    static constexpr float kIdle = -9999.0f;        // after creation
    static constexpr float kDispatched = -999.0f;   // after a dispatch
    static constexpr float kIdleBelow = -100.0f;    // any timer at or below this is idle
    static constexpr float kButtonDelay = 0.25f;    // s: a "Button" click waits for its bounce
    static constexpr float kNoEffectTimer = -0.2f;  // a "ButtonNoEffect" click is due at once
    static constexpr float kPickDistance = 100.0f;  // world units
    static constexpr float kStandScale = 1.3154f;   // the worn skin on the play screen's stand
    static constexpr float kBrowseScale = 0.66f;    // the browsed skin on the skins screen
    static constexpr float kHideDistance = 999.0f;

    float timer = kIdle;  // countdown to the dispatch of the last click
    ObjectRef btnName;    // the object clicked last
    int ShowedSkn = 0;    // 1 once the skins screen was opened during this visit
    int showSkin = 0;     // browsing position in the skin list
    ObjectRef goldEffect;
    ObjectRef skinEffect;
    float timers = 0;  // s since the menu was created

    // The creation sequence: runs before any other component of the menu does its own set-up.
    void Awake() override;
    // Name entry and clicks.
    void Update() override;

    void ButtonClicked();
    void StartSetting();
    void informerUpdate();
    void DownPanelReset();
    void SetGold(int gd);
    void GoldEffect();
    void SkillSet(int skill);
    void SkinShow(int skn);
    void StartSkin();

    static void messages(MessageTable<MainMenu>& t) {
        t.on("SetGold", &MainMenu::SetGold);
        t.on("GoldEffect", &MainMenu::GoldEffect);
    }

private:
    using Handler = void (MainMenu::*)(GameObject& clicked);
    static Handler handlerFor(std::string_view name);

    // input
    void takeName();
    void pick();
    // screens
    void moveCamera(float x);
    void highlightTab(std::string_view tab);
    void onInfo(GameObject&);
    void onAchievements(GameObject&);
    void onPlayTab(GameObject& clicked);
    void onShopTab(GameObject& clicked);
    void onUpgradeTab(GameObject& clicked);
    void onSkinTab(GameObject& clicked);
    void leaveSkins();
    // pages, rating, sound, ads
    void onPolicy(GameObject&);
    void onSocialPage(GameObject&);
    void onVideoPage(GameObject&);
    void onRate(GameObject&);
    void onNoRate(GameObject&);
    void onSound(GameObject& clicked);
    void onGoldVideo(GameObject&);
    // starting a match
    void onPlay(GameObject&);
    void onCrowd(GameObject&);
    void onNoCrowd(GameObject& clicked);
    void startMatch();
    // gold and upgrades
    void onUpgrade(GameObject& clicked);
    void refreshLevelLabels();
    void spawnGoldEffectAt(const GameObject& where);
    // skins
    void onLeft(GameObject&);
    void onRight(GameObject&);
    void onSelect(GameObject&);
    void onBuy(GameObject&);
    SkinCollector* collector() const;
    int skinCount() const;
    void placeSkin(std::string_view holderName, int index, float scaleFactor);
    // rewards
    void onDaily(GameObject& clicked);
    void onSocialBonus(GameObject& clicked);
    void onDay(GameObject& clicked);
    void onAchievement(GameObject& clicked);
    int drawRewardSkin(int day);
    void reportSkinUnlock(int index, const std::string& unlockType);

    KeyValueStore& store() const;

    std::string shownName_;  // the name last stored, or put in the field
};

}  // namespace hr
