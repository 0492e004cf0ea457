// MainMenu: the skin stand, the skins screen, wearing and buying skins.
#include <string>
#include <vector>

#include "arena/SkinCollector.h"
#include "menu/MainMenu.h"
#include "menu/MenuNames.h"
#include "menu/MenuProfile.h"
#include "menu/MenuTables.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Visuals.h"
#include "services/AnalyticsLogger.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr Color kBuyOn = Color::white();
constexpr Color kBuyOff{1, 1, 1, 0.2f};
constexpr Vec3 kShown{0, 0, 0};
// Hidden objects are parked 999 units up from their parent's origin rather than removed, so
// showing one again only moves it back to zero.
constexpr Vec3 kHidden{0, MainMenu::kHideDistance, 0};

void setLocal(World& w, std::string_view name, const Vec3& local) {
    if (GameObject* o = w.find(name).get()) o->setLocalPosition(local);
}

}  // namespace

SkinCollector* MainMenu::collector() const {
    return world().find(names::kSkinCollector)->get<SkinCollector>();
}

// Without the collector component the list counts as empty, and the range checks that use this
// number then refuse every index.
int MainMenu::skinCount() const {
    const SkinCollector* c = collector();
    return c ? static_cast<int>(c->skins.size()) : 0;
}

// Replaces what stands on the holder with a copy of skin `index`, kept in place as the holder's child.
void MainMenu::placeSkin(std::string_view holderName, int index, float scaleFactor) {
    World& w = world();
    GameObject* holder = w.find(holderName).get();
    SkinCollector* skins = collector();
    // All checks come before the old children are destroyed, so a bad index leaves the holder as
    // it was.
    if (!holder || !skins || index < 0 || index >= skinCount()) return;
    // The loop walks a copy of the child list, so removing children cannot disturb the iteration.
    for (const ObjectRef& child : std::vector<ObjectRef>(holder->children())) w.destroy(child);
    ObjectRef copy = w.instantiate(skins->skins[size_t(index)], holder->position(), holder->rotation());
    if (!copy) return;
    copy->setParent(holder->ref());
    // The factor multiplies the scale the copy already has, so skins built at different sizes keep
    // their proportions.
    copy->setLocalScale(copy->localScale() * scaleFactor);
}

void MainMenu::StartSkin() {
    // A stored index outside the list falls back to skin 0; with an empty list, placeSkin rejects
    // that 0 as well.
    placeSkin(menu::kSkinStand, menu::skinInList(store().getInt(profile::kCurSkin), skinCount()),
              kStandScale);
}

void MainMenu::SkinShow(int skn) {
    World& w = world();
    const int count = skinCount();
    if (count == 0) return;
    // The position wraps at both ends. With 10 skins, a step of 1 from 9 gives 10 and becomes 0,
    // and a step of -1 from 0 becomes 9. A step of 0 redraws the current skin.
    showSkin = menu::saturatedSum(showSkin, skn);
    if (showSkin >= count) showSkin = 0;
    if (showSkin < 0) showSkin = count - 1;
    placeSkin(menu::kSkinPlace, showSkin, kBrowseScale);
    presentation::showText(w.find(menu::kSkinNumber),
                           std::to_string(showSkin + 1) + " / " + std::to_string(count));
    setLocal(w, menu::kSkinGoldBg, kShown);
    if (store().getInt(profile::skinKey(showSkin)) == profile::kMarked) {
        setLocal(w, menu::kBuyPanel, kHidden);
        return;
    }
    setLocal(w, menu::kBuyHere, kShown);
    setLocal(w, menu::kBuyPanel, kShown);
    const int32_t price = menu::skinPrice(showSkin);
    presentation::showText(w.find(menu::kSkinPrice), std::to_string(price));
    if (GameObject* buy = w.find(menu::kBuyButton).get()) {
        const bool canPay = store().getInt(profile::kGold) >= price;
        presentation::tint(buy->ref(), canPay ? kBuyOn : kBuyOff);
        // The tag decides whether a click on the button is dispatched, so an unaffordable skin
        // gets a faint button that does not react. onBuy still checks the gold itself.
        buy->setTag(std::string(canPay ? tags::kButton : tags::kUntagged));
    }
}

void MainMenu::onLeft(GameObject&) { SkinShow(-1); }
void MainMenu::onRight(GameObject&) { SkinShow(1); }

// Only a skin of the list that the player owns can be worn.
void MainMenu::onSelect(GameObject&) {
    KeyValueStore& s = store();
    if (showSkin < 0 || showSkin >= skinCount()) return;
    if (s.getInt(profile::skinKey(showSkin)) != profile::kMarked) return;
    menu::writeTogether(s, [&](KeyValueStore& st) {
        st.setInt(profile::kCurSkin, showSkin);
        st.setInt(profile::kShowSkin, showSkin);
    });
    highlightTab(menu::kPlayTab);
    moveCamera(menu::kPlayScreenX);
    // StartSkin reads the worn skin from the profile, so it has to follow the write above.
    StartSkin();
}

// The price comes from the price table by index, and an owned skin is never sold again.
void MainMenu::onBuy(GameObject&) {
    const int index = showSkin;
    if (index < 0 || index >= skinCount()) return;
    bool bought = false;
    menu::writeTogether(store(), [&](KeyValueStore& s) {
        const std::string key = profile::skinKey(index);
        if (s.getInt(key) == profile::kMarked) return;
        const int32_t price = menu::skinPrice(index);
        if (s.getInt(profile::kGold) < price) return;
        // SetGold adds its argument, so the price goes in negated: 500 gold and a price of 300
        // leave 200. It also refreshes the gold label.
        SetGold(-price);
        s.setInt(key, profile::kMarked);
        s.setInt(profile::kCurSkin, index);
        s.setInt(profile::kShowSkin, index);
        bought = true;
    });
    if (!bought) return;
    reportSkinUnlock(index, "user_choice");
    // Redrawing the same position hides the buy panel, as the skin now counts as owned; StartSkin
    // then puts it on the stand.
    SkinShow(0);
    StartSkin();
}

// The reported "skin_name" is the zero-based index, one less than the number on the skins screen:
// the skin shown as 5 is sent as 4.
void MainMenu::reportSkinUnlock(int index, const std::string& unlockType) {
    AnalyticsLogger::Instance().ReportEvent("skin_unlock", {{"skin_type", std::string("hero")},
                                                            {"skin_name", int64_t(index)},
                                                            {"skin_rarity", std::string("common")},
                                                            {"unlock_type", unlockType}});
}

}  // namespace hr
