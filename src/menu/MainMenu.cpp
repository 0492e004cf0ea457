/*
 * Runs the menu, whose screens lie along the x axis, so that changing screen means moving the
 * camera. Awake fills labels and fields from the profile store, after writing a starting profile
 * on the first launch. A press travels from pick, which remembers the object and starts a
 * countdown, through Update to ButtonClicked, which runs the handler that handlerFor finds by
 * object name. Handlers change the store and the scene, and informerUpdate then sets the markers
 * from the store.
 */
#include "menu/MainMenu.h"

#include <string>
#include <unordered_map>

#include "menu/MenuNames.h"
#include "menu/MenuProfile.h"
#include "menu/OutsidePages.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Text.h"
#include "platform/render/Utf8.h"
#include "presentation/Buttons.h"
#include "presentation/SceneOps.h"
#include "presentation/Visuals.h"
#include "services/AdsLink.h"
#include "state/FirstStartProfile.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr Color kTabOn = Color::white();
constexpr Color kTabOff{1, 1, 1, 0.12f};
constexpr Color kSoundOn = Color::white();
constexpr Color kSoundOff{1, 1, 1, 0.6f};
constexpr float kDailyLift = 0.72f;  // the gift moves into the place of the hidden shop button
constexpr float kPanelShift = 0.22f;
constexpr Vec3 kShown{0, 0, 0};
constexpr Vec3 kHidden{0, MainMenu::kHideDistance, 0};

// The name as the field can hold it: at most `maxLength` characters, cut between characters.
std::string fitName(const std::string& name, size_t maxLength) {
    // Length is counted in characters, not bytes: five letters of two bytes each take 10 bytes but
    // still fit a maximum of 5.
    if (utf8::length(name) <= maxLength) return name;
    std::u32string chars = utf8::decode(name);
    chars.resize(maxLength);
    std::string out;
    for (char32_t c : chars) utf8::append(out, c);
    return out;
}

}  // namespace

KeyValueStore& MainMenu::store() const { return world().store(); }

// ---------------------------------------------------------------- creation

void MainMenu::Awake() {
    World& w = world();
    KeyValueStore& s = store();
    ads::sendToAds(w, messages::kHideBanner);
    // A stored position outside the list starts the browsing at skin 0; the key stays as it is.
    showSkin = menu::skinInList(s.getInt(profile::kShowSkin), skinCount());
    timer = kIdle;
    if (s.getInt(profile::kInstBtn) != 0) presentation::removeByName(w, menu::kSocialBonusButton);
    // The calendar opens by itself on a day other than the stored one, provided kWeeklyStart is 1,
    // the value startMatch writes.
    if (menu::todayOfMonth(w) != s.getInt(profile::kNewDay) && s.getInt(profile::kWeeklyStart) == 1)
        moveCamera(menu::kCalendarScreenX);
    // Has to come before the markers, labels and name field below are filled, because they read
    // keys that this call writes.
    if (s.getInt(profile::kFirstStart) == 0) StartSetting();
    informerUpdate();
    refreshLevelLabels();
    if (auto* field = w.find(menu::kNameField)->get<TextInputField>()) {
        // A stored name longer than the field holds is cut to it, and then kept so.
        field->text = fitName(s.getString(profile::kNickname), field->maxLength);
        // Remembers the uncut name on purpose: a shortened field text then differs from it, and
        // takeName stores the short version in the next Update.
        shownName_ = s.getString(profile::kNickname);
    }
    presentation::showText(w.find(menu::kBestLabel), std::to_string(s.getInt(profile::kMaxPet)));
    SetGold(0);
    StartSkin();
}

// Prepares the scene and the profile for a first launch. The moves are relative to the current
// positions, so a second call in the same scene would shift the gift button and the panel again.
void MainMenu::StartSetting() {
    World& w = world();
    presentation::removeByName(w, menu::kVideoButton);
    presentation::removeByName(w, menu::kSocialBonusButton);
    for (std::string_view shop : {menu::kShopTab, menu::kShopButton2})
        if (GameObject* o = w.find(shop).get()) o->translateLocal({0, -kHideDistance, 0});
    if (GameObject* daily = w.find(menu::kDailyButton).get()) daily->translateLocal({0, kDailyLift, 0});
    if (GameObject* panel = w.find(menu::kDownPanel).get()) panel->translateLocal({-kPanelShift, 0, 0});
    // "giftDay" first, the nickname, the calendar, "firstStart", gold, levels, skin 0, "instBtn":
    // all kept or none.
    writeFirstStartProfile(store(), w.random());
}

// ---------------------------------------------------------------- every frame

void MainMenu::Update() {
    World& w = world();
    const float dt = w.deltaTime();
    timers += dt;
    // Runs before the dispatch below, so a name typed just before pressing play is stored before
    // the game scene is requested.
    takeName();
    if (w.input().pointerDown()) pick();
    timer -= dt;
    // A press is dispatched once, when the countdown falls below 0 but is still above kIdleBelow.
    // kIdle and kDispatched must lie outside that window, or ButtonClicked would run without a new
    // press.
    if (timer < 0 && timer > kIdleBelow) {
        timer = kDispatched;
        ButtonClicked();
    }
}

void MainMenu::takeName() {
    auto* field = world().find(menu::kNameField)->get<TextInputField>();
    // An emptied field is ignored, so the last nickname stays stored. The comparison with
    // shownName_ avoids writing to the store in every frame.
    if (!field || field->text.empty() || field->text == shownName_) return;
    store().setString(profile::kNickname, field->text);
    shownName_ = field->text;
}

// Finds the object under the pointer and schedules it; the handler itself runs later from Update.
// Objects without one of the two button tags are ignored and leave a pending press as it was.
void MainMenu::pick() {
    World& w = world();
    Camera* camera = w.render().mainCamera();
    if (!camera) return;
    const Ray ray = camera->screenPointToRay(w.input().pointerPosition());
    const auto hit = w.physics().raycast(ray, kPickDistance);
    if (!hit || !hit->object) return;
    GameObject& clicked = *hit->object;
    if (clicked.compareTag(tags::kButton)) {
        if (auto* click = gameObject().get<AudioSource>()) click->play();
        // A new press during the countdown restarts it and replaces btnName, so only the last
        // button pressed is dispatched.
        timer = kButtonDelay;
        // Kept as a reference because the object may be removed during the delay; ButtonClicked
        // then gets null and runs no handler.
        btnName = clicked.ref();
        presentation::restartClickEffect(clicked);
    } else if (clicked.compareTag(tags::kButtonNoEffect)) {
        if (auto* click = gameObject().get<AudioSource>()) click->play();
        timer = kNoEffectTimer;
        btnName = clicked.ref();
    }
}

// ---------------------------------------------------------------- dispatch

MainMenu::Handler MainMenu::handlerFor(std::string_view name) {
    // Built on the first call and kept for the whole run. The keys are views, so the names behind
    // them must live as long as the table.
    static const std::unordered_map<std::string_view, Handler> table = [] {
        std::unordered_map<std::string_view, Handler> t{
            {menu::kInfoButton, &MainMenu::onInfo},
            {menu::kPolicyButton, &MainMenu::onPolicy},
            {menu::kSocialButton, &MainMenu::onSocialPage},
            {menu::kVideoPageButton, &MainMenu::onVideoPage},
            {menu::kRateButton, &MainMenu::onRate},
            {menu::kNoRateButton, &MainMenu::onNoRate},
            {menu::kPlayButton, &MainMenu::onPlay},
            {menu::kCrowdButton, &MainMenu::onCrowd},
            {menu::kNoCrowdButton, &MainMenu::onNoCrowd},
            {menu::kSoundButton, &MainMenu::onSound},
            {menu::kVideoButton, &MainMenu::onGoldVideo},
            {menu::kAchievementsButton, &MainMenu::onAchievements},
            {menu::kDailyButton, &MainMenu::onDaily},
            {menu::kSocialBonusButton, &MainMenu::onSocialBonus},
            {menu::kLeftButton, &MainMenu::onLeft},
            {menu::kRightButton, &MainMenu::onRight},
            {menu::kSelectButton, &MainMenu::onSelect},
            {menu::kBuyButton, &MainMenu::onBuy},
            {menu::kPlayTab, &MainMenu::onPlayTab},
            {menu::kShopTab, &MainMenu::onShopTab},
            {menu::kShopButton2, &MainMenu::onShopTab},
            {menu::kUpgradeTab, &MainMenu::onUpgradeTab},
            {menu::kSkinTab, &MainMenu::onSkinTab},
            {menu::kSkinButton2, &MainMenu::onSkinTab},
        };
        // emplace does not overwrite: an upgrade button that shared a name with an entry above
        // would keep the handler listed there.
        for (std::string_view upgrade : menu::kUpgradeButtons) t.emplace(upgrade, &MainMenu::onUpgrade);
        return t;
    }();
    if (auto it = table.find(name); it != table.end()) return it->second;
    // The numbered families: one digit 1 to 7 or 1 to 9 after the prefix.
    const bool numbered = name.size() == menu::kNumberPosition + 1 && name[menu::kNumberPosition] >= '1';
    if (numbered && name.starts_with(menu::kDayPrefix) && name[menu::kNumberPosition] <= '7')
        return &MainMenu::onDay;
    // "b_ach9" is accepted, while "b_ach0" fails on its digit and "b_ach10" on its length. A new
    // family with two-digit numbers would need a different test.
    if (numbered && name.starts_with(menu::kAchievementPrefix) && name[menu::kNumberPosition] <= '9')
        return &MainMenu::onAchievement;
    return nullptr;
}

void MainMenu::ButtonClicked() {
    if (GameObject* clicked = btnName.get())
        if (Handler handler = handlerFor(clicked->name())) (this->*handler)(*clicked);
    // Runs even when no handler was found, and after the handler otherwise, so that changes to
    // gold or skins show in the markers at once.
    informerUpdate();
}

void MainMenu::informerUpdate() {
    World& w = world();
    KeyValueStore& s = store();
    // The marker shows while the browsed skin and the worn one differ in the store.
    const bool skinWaiting = s.getInt(profile::kShowSkin) != s.getInt(profile::kCurSkin);
    if (GameObject* i = w.find(menu::kSkinInformer).get())
        i->setLocalPosition(skinWaiting ? kShown : kHidden);
    const bool rich = s.getInt(profile::kGold) >= menu::kUpgradeInformerGold;
    if (GameObject* i = w.find(menu::kUpgradeInformer).get()) i->setLocalPosition(rich ? kShown : kHidden);
}

// ---------------------------------------------------------------- screens and tabs

void MainMenu::moveCamera(float x) {
    if (GameObject* camera = world().find(names::kMainCamera).get())
        camera->setPosition({x, menu::kCameraY, menu::kCameraZ});
}

// Dims all four tabs. Handlers call it before lighting one, since nothing else here turns off the
// tab that was lit before.
void MainMenu::DownPanelReset() {
    for (std::string_view tab : {menu::kPlayTab, menu::kShopTab, menu::kUpgradeTab, menu::kSkinTab})
        presentation::tint(world().find(tab), kTabOff);
}

void MainMenu::highlightTab(std::string_view tab) {
    DownPanelReset();
    presentation::tint(world().find(tab), kTabOn);
}

void MainMenu::onInfo(GameObject&) {
    // None of the four tabs stands for the info screen, so they all stay dim.
    DownPanelReset();
    moveCamera(menu::kInfoScreenX);
}

void MainMenu::onAchievements(GameObject&) { moveCamera(menu::kAchievementScreenX); }

// After the skins screen was open, the other screens end the browsing at the worn skin.
void MainMenu::leaveSkins() {
    // Until the skins screen has been opened, a stored difference between browsed and worn skin is
    // left alone and its marker stays visible. Afterwards, with skin 2 worn and skin 5 browsed,
    // leaving sets the browsed one back to 2.
    if (ShowedSkn != 1) return;
    const int32_t worn = store().getInt(profile::kCurSkin);
    store().setInt(profile::kShowSkin, worn);
    showSkin = worn;
}

void MainMenu::onPlayTab(GameObject& clicked) {
    DownPanelReset();
    presentation::tint(clicked.ref(), kTabOn);
    moveCamera(menu::kPlayScreenX);
    leaveSkins();
}

void MainMenu::onShopTab(GameObject& clicked) {
    DownPanelReset();
    presentation::tint(clicked.ref(), kTabOn);
    moveCamera(menu::kShopScreenX);
    leaveSkins();
}

void MainMenu::onUpgradeTab(GameObject& clicked) {
    DownPanelReset();
    presentation::tint(clicked.ref(), kTabOn);
    moveCamera(menu::kUpgradeScreenX);
    leaveSkins();
}

void MainMenu::onSkinTab(GameObject&) {
    ShowedSkn = 1;
    // Two different buttons lead here, so the tab is looked up by name instead of tinting the
    // clicked object.
    highlightTab(menu::kSkinTab);
    moveCamera(menu::kSkinScreenX);
    // Browsing restarts from the worn skin, whatever was looked at before.
    store().setInt(profile::kShowSkin, store().getInt(profile::kCurSkin));
    SkinShow(0);
}

// ---------------------------------------------------------------- pages, rating, sound, ads

void MainMenu::onPolicy(GameObject&) { menu::openOutsidePage(world(), menu::kPrivacyPolicyPage); }
void MainMenu::onSocialPage(GameObject&) { menu::openOutsidePage(world(), menu::kSocialPage); }
void MainMenu::onVideoPage(GameObject&) { menu::openOutsidePage(world(), menu::kVideoPage); }

void MainMenu::onRate(GameObject&) {
    if (GameObject* panel = world().find(names::kRateGame).get()) panel->sendMessage(messages::kRateAction);
}

void MainMenu::onNoRate(GameObject&) {
    if (GameObject* panel = world().find(names::kRateGame).get()) panel->sendMessage(messages::kCancelAction);
}

void MainMenu::onSound(GameObject& clicked) {
    // Switches between 1 and 0, as 1 - 1 = 0 and 1 - 0 = 1. Both values are exact, which the
    // comparison with 1.0f below relies on.
    const float volume = 1.0f - audio::listenerVolume();
    audio::setListenerVolume(volume);
    presentation::tint(clicked.ref(), volume == 1.0f ? kSoundOn : kSoundOff);
}

void MainMenu::onGoldVideo(GameObject&) {
    // The message carries the amount of gold; this handler adds none itself.
    ads::sendToAds(world(), messages::kShowRewarded, menu::kVideoGold);
}

// ---------------------------------------------------------------- starting a match

void MainMenu::onPlay(GameObject&) {
    World& w = world();
    // With a rewarded video ready, play only brings up the crowd offer, and onCrowd or onNoCrowd
    // takes it from there. Otherwise the match starts directly.
    if (ads::rewardVideoReady(w)) {
        if (GameObject* offer = w.find(menu::kCrowdOffer).get()) offer->setLocalPosition(kShown);
        return;
    }
    // With the play button gone, it cannot be pressed again before the game scene replaces the
    // menu.
    presentation::removeByName(w, menu::kPlayButton);
    presentation::removeByName(w, menu::kDownPanel);
    startMatch();
}

void MainMenu::onCrowd(GameObject&) {
    // Sends the same message as onGoldVideo; the argument is what tells the two rewards apart.
    ads::sendToAds(world(), messages::kShowRewarded, menu::kVideoCrowdBonus);
}

void MainMenu::onNoCrowd(GameObject& clicked) {
    // timers adds up the frame time in Update, and a refusal is ignored until it exceeds
    // kNoCrowdDelay.
    if (timers <= menu::kNoCrowdDelay) return;
    World& w = world();
    presentation::moveByName(w, menu::kCrowdOffer, {0, kHideDistance, 0});
    w.destroy(clicked.ref());
    presentation::removeByName(w, menu::kPlayButton);
    startMatch();
}

// Shared end of both ways into a match without a bonus. The two keys are written before the scene
// is requested, so a crowd bonus left from earlier is cleared by then.
void MainMenu::startMatch() {
    menu::writeTogether(store(), [](KeyValueStore& s) {
        s.setInt(profile::kCrowdBonus, menu::kNoCrowdBonus);
        s.setInt(profile::kWeeklyStart, 1);
    });
    world().loadScene(names::kSceneGame);
}

}  // namespace hr
