/*
 * Builds the whole menu world once, through buildMenuScene: a camera, a HUD and offer cards hung
 * from that camera, and seven separate screens standing side by side in world space at fixed x
 * positions. Coordinates inside a screen are world units from its centre, on a flat plane facing
 * the camera, where a smaller z is nearer the viewer. Each part has to be right twice: its draw
 * order comes from a Sheet, and its depth decides which collider the pointer's ray meets first.
 * Things that come and go are not created on demand but built here and parked far out of view. The
 * menu components attached along the way do the work afterwards; the code here only places and
 * configures them.
 */
#include "scenes/MenuScene.h"

#include <array>
#include <string>
#include <vector>

#include "arena/SkinCollector.h"
#include "match/DestroyAfterTime.h"
#include "menu/AchiveItem.h"
#include "menu/CoinsEffect.h"
#include "menu/DailyRewardDestroy.h"
#include "menu/MainMenu.h"
#include "menu/MenuTables.h"
#include "menu/UpgradePrice.h"
#include "menu/WeekReward.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "presentation/Pulses.h"
#include "presentation/Spinners.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuKit.h"
#include "scenes/PortraitFit.h"
#include "scenes/ScreenEdgeAnchor.h"
#include "scenes/Skins.h"
#include "services/RateUs.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

using namespace menukit;
using namespace menuscene;

// ---- tunables
constexpr Color kSkyColor{0.49f, 0.78f, 0.95f, 1};
constexpr Color kGrass{0.42f, 0.74f, 0.29f, 1};
constexpr Color kGrassLight{0.55f, 0.84f, 0.36f, 1};
constexpr Color kFaint{1, 1, 1, 0.12f};  // a tab of another screen
constexpr Color kSubtle{0.35f, 0.38f, 0.48f, 1};
constexpr float kTopBarY = 2.17f;  // world units from the screen centre
constexpr float kDownPanelY = -2.17f;
constexpr float kTitleY = 1.8f;
constexpr float kSideColumnX = 1.05f;
constexpr float kSideTopY = 0.45f;
constexpr float kDailyDrop = 0.72f;  // the gift sits under the second shop button, this far down
constexpr float kTabPitch = 0.66f;
// Must stay narrower than kTabPitch: 0.62 against 0.66 leaves a gap of 0.04 between neighbouring
// tabs.
constexpr Vec2 kTabSize{0.62f, 0.42f};
constexpr float kPopupNearer = 0.3f;     // world units: the offers stand in front of everything
constexpr float kCalendarNearer = 0.1f;  // world units: the calendar covers the gold bar and tabs
constexpr int kCoinsPerEffect = 8;
constexpr float kGoldEffectSeconds = 2.2f;  // the longest wait and flight of a coin, and a little
constexpr float kSkinEffectSeconds = 2.0f;
// An offset from the parent, not a world position. Parts that use it sit under a holder or at
// their parent's origin, so a local position of zero brings them back to their place.
constexpr Vec3 kParked{0, MainMenu::kHideDistance, 0};
constexpr Vec3 kRatingOutOfView{700, 0, 0};
constexpr Vec2 kShadeSize{4.0f, 8.0f};  // world units: past the edges of the tallest phones

// A sheet's layers take up order + 0 to order + 40, and marks raised by hand reach order + 45, so
// two sheets need orders at least 50 apart to keep their parts from mixing. The skin screen's buy
// panel already uses 150 to 190, between this sheet and the HUD.
const Sheet kScreenSheet{100};
const Sheet kHudSheet{300};
const Sheet kCalendarSheet{400};
// Draw order alone does not win clicks. The offers also stand kPopupNearer closer to the camera,
// so both the drawing and the pointer's ray put them before the calendar at 400 and 0.1.
const Sheet kOfferSheet{600};
const Sheet kRatingSheet{700};
const Sheet kEffectSheet{900};

// ---------------------------------------------------------------- small pieces

GameObject& roundButton(World& w, std::string_view name, ObjectRef parent, const Sheet& s, Vec2 xy,
                        float size, Color fill, SpriteId icon, const std::string& caption) {
    // The button gets no caption here because its own caption would be centred on the plate, where
    // the icon goes.
    GameObject& b = button(w, name, parent, s, xy, {size, size}, fill);
    GameObject& i =
        image(w, "icon", b.ref(), s, {0, 0}, kWriting, {size * 0.56f, size * 0.56f}, icon, kWhite);
    // Replaces the position that image() worked out. A child's depth is counted from the button,
    // so one layer step is enough to bring it in front of the plate.
    i.setLocalPosition({0, 0, -kLayerStep});
    if (!caption.empty()) {
        GameObject& c = label(w, "caption", b.ref(), s, {0, 0}, caption, 0.085f);
        // Hangs the caption under the plate by half its size and 0.07 more: a button of 0.46 has
        // it at y = -0.30. The caption lies outside the plate, so it needs free space below the
        // button.
        c.setLocalPosition({0, -size * 0.5f - 0.07f, -kLayerStep});
    }
    return b;
}

// A red badge hung at `xy` of its parent, shown at its holder's place and parked far above it.
void informer(World& w, std::string_view name, ObjectRef parent, const Sheet& s, Vec2 xy) {
    // Two nodes share the work: the holder keeps the badge's place and depth, and the badge is the
    // part that moves. Showing it therefore needs no knowledge of where on the button it belongs.
    GameObject& holder = node(w, std::string(name) + "Place", parent, s.at(xy, kCover));
    GameObject& badge =
        image(w, std::string(name), holder.ref(), s, {0, 0}, kCover, {0.16f, 0.16f}, menuart::disc(), kBadge);
    badge.setLocalPosition(kParked);
    GameObject& mark = label(w, "mark", badge.ref(), s, {0, 0}, "!", 0.12f);
    mark.setLocalPosition({0, 0, -kLayerStep});
    // label() takes no layer, and the badge is already on the topmost one, so the mark's order is
    // raised by hand. On the HUD sheet the badge draws at 340 and the mark at 345.
    mark.get<TextMesh>()->sortingOrder = s.sort(kCover) + 5;
}

// The parent is empty, so the screen stays fixed in the world and does not travel with the camera
// as the HUD does. `nearer` is subtracted because the camera looks along +z.
GameObject& screenRoot(World& w, const char* name, float x, float nearer = 0) {
    return node(w, name, {}, {x, menu::kCameraY, kPlaneZ - nearer});
}

void title(World& w, ObjectRef screen, const std::string& text, float height = 0.3f) {
    GameObject& t = label(w, "title", screen, kScreenSheet, {0, kTitleY}, text, height, kWhite);
    // Leaves 4% of the full screen width free on each side.
    t.get<TextMesh>()->maxWidth = 2 * menuscene::kHalfWidth * 0.92f;  // a long translation stays on screen
}

// A backdrop sprite seen at `xy` of the screen plane but standing behind every skin model.
void farAway(World& w, const char* name, ObjectRef screen, Vec2 xy, float depth, Vec2 size, Color color) {
    // Moving a thing back makes it look smaller and pulls it toward the screen's centre.
    // behindPlane gives the position and the enlargement that cancel both, so `xy` and `size` can
    // be written as they should appear on the plane.
    const BehindPlane at = behindPlane(xy, depth, kPlaneDistance);
    GameObject& o =
        image(w, name, screen, kScreenSheet, {0, 0}, kBackdrop, size * at.scale, menuart::disc(), color);
    o.setLocalPosition(at.local);
}

// The farm under every screen: a meadow along the bottom edge.
void meadow(World& w, ObjectRef screen) {
    // A stretched disc whose centre is near the bottom edge, so only its upper arc reads as a
    // hill. Its crest is at -2.05 + 0.8 = -1.25.
    farAway(w, "meadow", screen, {0, -2.05f}, kMeadowDepth, {4.4f, 1.6f}, kGrass);
    // The crest is at -1.30, lower than the big hill's, but at x = -1.4 the big hill has already
    // fallen to about -1.43, so the lighter patch shows above it on the left. The extra 0.01 of
    // depth keeps the two discs out of one plane, as they share a draw order.
    farAway(w, "meadowLight", screen, {-1.4f, -1.75f}, kMeadowDepth + 0.01f, {2.6f, 0.9f}, kGrassLight);
}

// ---------------------------------------------------------------- the camera and the HUD

ObjectRef makeCamera(World& w) {
    GameObject& cam = w.create(std::string(names::kMainCamera));
    cam.setTag(std::string(tags::kMainCamera));
    // The view opens on the play screen. The play tab is the one drawn in full colour for the same
    // reason, so the two must be changed together.
    cam.setPosition({menu::kPlayScreenX, menu::kCameraY, menu::kCameraZ});
    auto& c = cam.add<Camera>();
    c.fieldOfView = kFieldOfView;
    c.nearClip = 0.1f;
    // Both clip distances have to enclose everything the menu shows, from the offers in front of
    // the plane to the meadow standing well behind it.
    c.farClip = 60;
    c.clearColor = kSkyColor;
    auto& fit = cam.add<PortraitFit>();
    // Half the width and height that the layout is written for, measured at the plane's distance.
    // The same constants serve the titles and the edge bars, so the fit and the layout agree.
    fit.halfWidth = kHalfWidth;
    fit.halfHeight = kHalfHeight;
    fit.distance = kPlaneDistance;
    auto& music = cam.add<AudioSource>();
    music.clip = "music";
    music.loop = true;
    music.volume = 0.4f;
    music.playOnAwake = true;
    return cam.ref();
}

// A bar of the HUD that keeps to the top (+1) or bottom (-1) edge of the screen.
GameObject& edgeBar(World& w, const char* name, ObjectRef gui, float side, float y) {
    GameObject& bar = node(w, name, gui, {0, y, 0});
    auto& anchor = bar.add<ScreenEdgeAnchor>();
    anchor.side = side;
    // The distance from the layout's edge inward, positive for both sides. For the top bar it is
    // kHalfHeight - 2.17, and for the bottom one, with side = -1 and y = -2.17, it comes to the
    // same value.
    anchor.inset = kHalfHeight - side * y;
    anchor.distance = kPlaneDistance;
    return bar;
}

void makeGoldBar(World& w, ObjectRef gui) {
    const Sheet& s = kHudSheet;
    const ObjectRef bar = edgeBar(w, "topBar", gui, 1, kTopBarY).ref();
    // Wide enough for the largest balance, 2147483647.
    image(w, "goldPill", bar, s, {-0.6f, 0}, kCard, {1.44f, 0.3f}, menuart::panel({1.44f, 0.3f}, 0.15f),
          kPill);
    // The name matters: the coins of the gold effect are given menu::kGoldIcon as their target, so
    // renaming or removing this icon leaves them without one.
    image(w, std::string(menu::kGoldIcon), bar, s, {-1.18f, 0}, kInset, {0.34f, 0.34f},
          SpriteLibrary::find("coin"), kGoldText);
    // Anchored on the left so that a growing balance extends to the right, away from the coin. The
    // pill ends at x = 0.12, which leaves 1.1 units for the digits.
    label(w, std::string(menu::kGoldLabel), bar, s, {-0.98f, 0}, "0", 0.17f, kWhite, TextAnchor::Left);
    roundButton(w, menu::kSoundButton, bar, s, {1.1f, 0}, 0.34f, kSky, menuart::speakerIcon(), "");
}

struct TabDef {
    std::string_view name;
    const char* caption;
    Color fill;
    SpriteId icon;
    std::string_view informer;  // empty: none
};

void makeDownPanel(World& w, ObjectRef gui) {
    const Sheet& s = kHudSheet;
    const ObjectRef bar = edgeBar(w, "bottomBar", gui, -1, kDownPanelY).ref();
    // A node of its own under the bar. ScreenEdgeAnchor works on the bar, so the panel can be
    // shifted without the two competing over one position.
    GameObject& panel = node(w, std::string(menu::kDownPanel), bar, {0, 0, 0});
    // Wider than the screen, so the first visit's shift shows no edge.
    image(w, "panelBar", panel.ref(), s, {0, 0}, kBackdrop, {3.6f, 0.52f},
          menuart::panel({3.6f, 0.52f}, 0.1f), kPill);
    const std::array<TabDef, 4> tabs{{
        {menu::kShopTab, "SHOP", kOrange, menuart::cartIcon(), {}},
        {menu::kPlayTab, "PLAY", kGo, menuart::playIcon(), {}},
        {menu::kUpgradeTab, "UPGRADES", kSky, menuart::arrowUpIcon(), menu::kUpgradeInformer},
        {menu::kSkinTab, "SKINS", kPurple, menuart::pawIcon(), menu::kSkinInformer},
    }};
    for (size_t i = 0; i < tabs.size(); ++i) {
        const TabDef& t = tabs[i];
        // Centres four tabs around the middle: x = -0.99, -0.33, 0.33 and 0.99. The 1.5 is half of
        // (4 - 1) and has to change with the number of tabs.
        const float x = (float(i) - 1.5f) * kTabPitch;
        GameObject& tab = button(w, t.name, panel.ref(), s, {x, 0}, kTabSize, t.fill);
        // The fill is already in the plate's sprite, so the tint only decides how strongly it
        // shows: white gives the full colour, kFaint leaves 12% of it.
        tab.get<SpriteRenderer>()->color = t.name == menu::kPlayTab ? kWhite : kFaint;
        GameObject& icon = image(w, "icon", tab.ref(), s, {0, 0}, kWriting, {0.2f, 0.2f}, t.icon, kWhite);
        icon.setLocalPosition({0, 0.07f, -kLayerStep});
        GameObject& caption = label(w, "caption", tab.ref(), s, {0, 0}, t.caption, 0.085f);
        caption.setLocalPosition({0, -0.12f, -kLayerStep});
        if (!t.informer.empty())
            informer(w, t.informer, tab.ref(), s, {kTabSize.x * 0.42f, kTabSize.y * 0.4f});
    }
}

// ---------------------------------------------------------------- the offers on "GUI"

// An offer on "GUI": a shade over everything that takes the clicks behind it, and a card that
// pops in. The root is what code moves to show and hide it; its parts stand nearer the camera
// than the gold bar and the tabs, so the shade, not a tab, takes a click there.
GameObject& offerCard(World& w, ObjectRef root, const Sheet& s, float nearer, const char* band,
                      Color bandColor, Vec2 size) {
    // The step toward the camera is on this inner node and not on the root, so code can set the
    // root's position without having to keep the depth.
    GameObject& near = node(w, "near", root, {0, 0, -nearer});
    GameObject& shade = image(w, "shade", near.ref(), s, {0, 0}, kBackdrop, kShadeSize,
                              menuart::panel(kShadeSize, 0), kShade);
    blockClicks(shade, kShadeSize);
    // The content is a sibling of the shade, not its parent. The pop-in scaling on it grows the
    // card and all that callers add, while the shade covers the screen at full size from the
    // start.
    GameObject& content = node(w, "content", near.ref(), {0, 0, 0});
    auto& pop = content.add<ScaleZfromZero>();
    pop.scale = 1.08f;
    pop.startSpeed = 4.0f;
    plate(w, "card", content.ref(), s, {0, 0}, kCard, size, kPanel, 0.14f);
    // Keeps the band's upper edge 0.08 below the card's, whatever the height: a card of 2.7 puts
    // the band's centre at 1.07, and with its 0.4 height it ends at 1.27 of 1.35.
    const float bandY = size.y * 0.5f - 0.28f;
    plate(w, "band", content.ref(), s, {0, bandY}, kInset, {size.x - 0.2f, 0.4f}, bandColor, 0.12f);
    label(w, "bandText", content.ref(), s, {0, bandY}, band, 0.2f);
    // Callers get the content, not the root, so that their parts scale with the card. They keep
    // the root themselves to move the offer in and out.
    return content;
}

void makeCrowdOffer(World& w, ObjectRef gui) {
    const Sheet& s = kOfferSheet;
    GameObject& root = node(w, std::string(menu::kCrowdOffer), gui, {0, 0, 0});
    GameObject& content = offerCard(w, root.ref(), s, kPopupNearer, "+20 PETS!", kOrange, {2.4f, 2.7f});
    image(w, "crowdIcon", content.ref(), s, {0, 0.45f}, kInset, {0.7f, 0.7f},
          SpriteLibrary::find("icon_crowd"), kOrange);
    label(w, "offerText", content.ref(), s, {0, -0.15f}, "Watch a video and start\nwith 20 extra pets", 0.1f,
          kInk);
    // The swell scales this holder, and the button sits at its origin so that it grows about its
    // own centre. The position on the card therefore belongs to the holder.
    GameObject& swell = swelling(w, "crowdSwell", content.ref(), s, {0, -0.68f});
    button(w, menu::kCrowdButton, swell.ref(), s, {0, 0}, {1.8f, 0.38f}, kGo, "WATCH VIDEO", 0.14f);
    button(w, menu::kNoCrowdButton, content.ref(), s, {0, -1.1f}, {1.3f, 0.28f}, kNo, "NO, THANKS", 0.1f);
    // Out of view until "b_play" finds a video ready.
    root.setLocalPosition(kParked);
}

void makeRatingPanel(World& w, ObjectRef gui) {
    const Sheet& s = kRatingSheet;
    GameObject& root = node(w, std::string(names::kRateGame), gui, {0, 0, 0});
    // The extra 0.05 puts this panel before the crowd offer in depth, matching its higher draw
    // order. With both in view, this one is seen and also takes the clicks.
    GameObject& content =
        offerCard(w, root.ref(), s, kPopupNearer + 0.05f, "ENJOYING IT?", kBerry, {2.4f, 2.5f});
    // Five stars from x = -0.76 to 0.76, each 0.34 wide on a pitch of 0.38.
    for (int k = 0; k < 5; ++k)
        image(w, "star" + std::to_string(k), content.ref(), s, {(float(k) - 2.0f) * 0.38f, 0.42f}, kInset,
              {0.34f, 0.34f}, SpriteLibrary::find("star"), kGoldText);
    label(w, "rateText", content.ref(), s, {0, -0.05f}, "Give Herd Rush five stars\nin the store!", 0.1f,
          kInk);
    button(w, menu::kRateButton, content.ref(), s, {0, -0.55f}, {1.8f, 0.38f}, kGo, "RATE NOW", 0.14f);
    button(w, menu::kNoRateButton, content.ref(), s, {0, -0.98f}, {1.3f, 0.28f}, kNo, "NOT NOW", 0.1f);
    // Parked sideways, unlike the other offers, and done once all parts are in place. The parts
    // hold local positions, so they go along.
    root.setLocalPosition(kRatingOutOfView);
    // Counts the visit when the menu is built and brings the panel in when it is due.
    root.add<RateUs>();
}

// ---------------------------------------------------------------- effects

ObjectRef goldEffectTemplate(World& w) {
    GameObject& root = w.createTemplate("goldEffect");
    root.add<DestroyAfterTime>().seconds = kGoldEffectSeconds;
    for (int k = 0; k < kCoinsPerEffect; ++k) {
        // Spreads the coins evenly over a circle of radius 0.14. With eight coins they are 45
        // degrees apart, so k = 2 sits straight up at (0, 0.14).
        const float a = 2 * kPi * float(k) / float(kCoinsPerEffect);
        GameObject& coin = image(w, "coin" + std::to_string(k), root.ref(), kEffectSheet,
                                 {0.14f * std::cos(a), 0.14f * std::sin(a)}, kCover, {0.18f, 0.18f},
                                 SpriteLibrary::find("coin"), kGoldText);
        // Sets the same ring position again, now with a fixed depth of 0.05 in front of the root
        // in place of the layer's.
        coin.setLocalPosition({0.14f * std::cos(a), 0.14f * std::sin(a), -0.05f});
        // The target is given by name because the gold bar does not exist yet: buildMenuScene
        // makes this template first.
        coin.add<CoinsEffect>().targetName = std::string(menu::kGoldIcon);
    }
    return root.ref();
}

ObjectRef skinEffectTemplate(World& w) {
    GameObject& root = w.createTemplate("skinEffect");
    root.add<DestroyAfterTime>().seconds = kSkinEffectSeconds;
    // Position and depth belong to this inner node, so a copy can be placed by its root alone. The
    // banner then appears 0.9 above that point and 0.4 nearer the camera.
    GameObject& pop = node(w, "pop", root.ref(), {0, 0.9f, -0.4f});
    auto& grow = pop.add<ScaleZfromZero>();
    grow.scale = 1.15f;
    grow.startSpeed = 3.0f;
    grow.zoomSpeed = 0.4f;
    plate(w, "band", pop.ref(), kEffectSheet, {0, 0}, kCard, {1.9f, 0.42f}, kPurple, 0.14f);
    label(w, "text", pop.ref(), kEffectSheet, {0, 0}, "NEW SKIN!", 0.24f, kGoldText);
    for (int k = 0; k < 6; ++k) {
        const float a = 2 * kPi * float(k) / 6.0f;
        // The stars lie on a wide ellipse that stays clear of the band. The outermost are at x =
        // 1.15 while the band ends at 0.95; those at 60 degrees are at (0.575, 0.433), above its
        // upper edge of 0.21.
        GameObject& star = image(w, "star" + std::to_string(k), pop.ref(), kEffectSheet,
                                 {1.15f * std::cos(a), 0.5f * std::sin(a)}, kInset, {0.22f, 0.22f},
                                 SpriteLibrary::find("star"), kGoldText);
        // Neighbouring stars turn in opposite directions: even ones by -90, odd ones by +90.
        star.add<Rotate>().RotVector3 = {0, 0, k % 2 ? 90.0f : -90.0f};
    }
    return root.ref();
}

// ---------------------------------------------------------------- the screens

void makePlayScreen(World& w) {
    const Sheet& s = kScreenSheet;
    GameObject& screen = screenRoot(w, "playScreen", menu::kPlayScreenX);
    const ObjectRef root = screen.ref();
    meadow(w, root);
    title(w, root, "HERD RUSH", 0.36f);

    // The field is a bare node with no plate behind it, because TextInputField carries its own
    // background colour, size and draw order.
    GameObject& field = node(w, std::string(menu::kNameField), root, s.at({0, 1.32f}, kInset));
    auto& input = field.add<TextInputField>();
    input.size = {1.8f, 0.3f};
    input.characterSize = 0.15f;
    input.placeholder = "Your name";
    input.color = kInk;
    input.background = kPanel;
    input.maxLength = 16;
    input.sortingOrder = s.sort(kInset);
    label(w, "nameHint", root, s, {0, 1.08f}, "Tap to change your name", 0.075f, kInk);

    image(w, "bestPill", root, s, {0, 0.82f}, kCard, {1.5f, 0.28f}, menuart::panel({1.5f, 0.28f}, 0.14f),
          kPill);
    image(w, "bestCrown", root, s, {-0.56f, 0.83f}, kInset, {0.22f, 0.22f}, SpriteLibrary::find("crown"),
          kGoldText);
    label(w, "bestCaption", root, s, {-0.4f, 0.82f}, "BEST HERD", 0.1f, kWhite, TextAnchor::Left);
    // Anchored on the right, so a longer number grows to the left toward the caption and never
    // leaves the pill, which ends at x = 0.75.
    label(w, std::string(menu::kBestLabel), root, s, {0.66f, 0.82f}, "0", 0.15f, kGoldText,
          TextAnchor::Right);

    // The worn skin stands a little behind the plane, so it fills the middle without reaching the
    // best-herd pill.
    const BehindPlane standAt = behindPlane({0, -0.92f}, kStandDepth, kPlaneDistance);
    // Only the shadow is enlarged by standAt.scale. The stand keeps its own scale, so a skin on it
    // looks a little smaller than it would on the plane.
    GameObject& shadow = image(w, "standShadow", root, s, {0, 0}, kBackdrop, Vec2{1.0f, 0.2f} * standAt.scale,
                               menuart::disc(), {0.1f, 0.25f, 0.1f, 0.35f});
    shadow.setLocalPosition(standAt.local);
    // Uses the same point as the shadow, which keeps the shadow under the skin's feet. Move both
    // through standAt and not one of them.
    GameObject& stand = node(w, std::string(menu::kSkinStand), root, standAt.local);
    stand.setLocalRotation(Quat::euler(0, kSkinTurn, 0));
    button(w, menu::kSkinButton2, root, s, {0, -1.17f}, {1.1f, 0.24f}, kPurple, "CHANGE SKIN", 0.1f);

    GameObject& playSwell = swelling(w, "playSwell", root, s, {0, -1.6f});
    GameObject& play = button(w, menu::kPlayButton, playSwell.ref(), s, {0, 0}, {1.6f, 0.44f}, kGo);
    // The caption keeps right of the icon: longer translations shrink into the space between the
    // icon's edge (x = -0.22) and the button's rim.
    GameObject& playCaption = label(w, "caption", play.ref(), s, {0.2f, 0}, "PLAY", 0.26f);
    playCaption.setLocalPosition({0.2f, 0, -kLayerStep});
    // Centred on 0.2, this width runs from -0.22 to 0.62, which leaves 0.18 to the button's edge
    // at 0.8. The icon, the caption's centre and this width depend on each other.
    playCaption.get<TextMesh>()->maxWidth = 0.84f;
    image(w, "icon", play.ref(), s, {-0.38f, 0}, kWriting, {0.24f, 0.24f}, menuart::playIcon(), kWhite)
        .setLocalPosition({-0.38f, 0, -kLayerStep});

    // The side columns: the gift sits one place under the second shop button, so it takes that
    // place on the first visit, when the shop is hidden.
    roundButton(w, menu::kShopButton2, root, s, {-kSideColumnX, kSideTopY}, 0.46f, kOrange,
                menuart::cartIcon(), "SHOP");
    GameObject& daily = roundButton(w, menu::kDailyButton, root, s, {-kSideColumnX, kSideTopY - kDailyDrop},
                                    0.46f, kBerry, menuart::giftIcon(), "GIFT");
    daily.add<DailyRewardDestroy>();
    daily.add<ButtonZfix>().scale = 1.08f;
    GameObject& awards = roundButton(w, menu::kAchievementsButton, root, s, {kSideColumnX, kSideTopY}, 0.46f,
                                     kGoldText, menuart::trophyIcon(), "AWARDS");
    informer(w, menu::kAchievementInformer, awards.ref(), s, {0.17f, 0.17f});
    // Built from button() because the sign is a letter and not a sprite, which roundButton() would
    // need. The hint is then added by hand at -0.3, the height roundButton() gives a caption at
    // this size, so it lines up with the gift's.
    GameObject& info = button(w, menu::kInfoButton, root, s, {kSideColumnX, kSideTopY - kDailyDrop},
                              {0.46f, 0.46f}, kSky, "i", 0.28f);
    label(w, "hint", info.ref(), s, {0, 0}, "INFO", 0.085f).setLocalPosition({0, -0.3f, -kLayerStep});
}

void shopCard(World& w, ObjectRef screen, float y, SpriteId icon, Color iconColor, const char* heading,
              const char* text) {
    const Sheet& s = kScreenSheet;
    // The icon and texts that follow are children of the screen, not of this card, and are placed
    // from the same `y`. Moving the card node alone would leave them behind.
    plate(w, std::string("card ") + heading, screen, s, {0, y}, kCard, {2.5f, 0.8f}, kPanel, 0.14f);
    image(w, "icon", screen, s, {-0.95f, y}, kInset, {0.4f, 0.4f}, icon, iconColor);
    label(w, "heading", screen, s, {-0.65f, y + 0.13f}, heading, 0.12f, kInk, TextAnchor::Left);
    label(w, "text", screen, s, {-0.65f, y - 0.1f}, text, 0.08f, kSubtle, TextAnchor::Left);
}

void makeShopScreen(World& w) {
    GameObject& screen = screenRoot(w, "shopScreen", menu::kShopScreenX);
    const ObjectRef root = screen.ref();
    const Sheet& s = kScreenSheet;
    meadow(w, root);
    title(w, root, "SHOP");
    label(w, "subtitle", root, s, {0, 1.5f}, "Free gold for your herd", 0.12f);
    shopCard(w, root, 0.9f, SpriteLibrary::find("coin"), kGoldText, "WATCH A VIDEO", "+5000 gold");
    // The caller places the button, at the card's own y, because the third card has none. It spans
    // x = 0.375 to 1.125, inside the card's half width of 1.25, so the card's text has to end
    // before it.
    button(w, menu::kVideoButton, root, s, {0.75f, 0.9f}, {0.75f, 0.34f}, kGo, "WATCH", 0.12f);
    shopCard(w, root, -0.05f, menuart::heartIcon(), kBerry, "FOLLOW US", "+5000 gold, once");
    button(w, menu::kSocialBonusButton, root, s, {0.75f, -0.05f}, {0.75f, 0.34f}, kBerry, "FOLLOW", 0.12f);
    shopCard(w, root, -1.0f, menuart::giftIcon(), kOrange, "MORE GOLD",
             "Win matches, open the daily\ngift, fill the calendar and\nclaim your awards");
}

struct UpgradeDef {
    const char* name;
    const char* text;
    const char* unit;
    SpriteId icon;
    Color color;
};

// Each row joins several lists by position: the texts in `defs`, the button names, the level label
// and the saved skill key. Reordering `defs` alone would put one upgrade's name above another's
// price.
void makeUpgradeScreen(World& w) {
    GameObject& screen = screenRoot(w, "upgradeScreen", menu::kUpgradeScreenX);
    const ObjectRef root = screen.ref();
    const Sheet& s = kScreenSheet;
    meadow(w, root);
    title(w, root, "UPGRADES");
    const std::array<UpgradeDef, 4> defs{{
        {"SPEED", "Your leader runs faster", "LEVEL", SpriteLibrary::find("icon_speed"), kSky},
        {"START HERD", "More pets at the start", "LEVEL", SpriteLibrary::find("icon_crowd"), kGo},
        {"DOUBLE PET", "Chance of two pets", "CHANCE", SpriteLibrary::find("star"), kOrange},
        {"ABSORB", "Pets from a beaten rival", "BONUS", SpriteLibrary::find("crown"), kBerry},
    }};
    // Counts from 1 because levelLabel() and skillKey() take the number itself; the two arrays are
    // indexed with n - 1.
    for (int n = 1; n <= 4; ++n) {
        const UpgradeDef& d = defs[size_t(n - 1)];
        // Rows at 1.2, 0.42, -0.36 and -1.14. Each is 0.68 high, so 0.1 stays free between them.
        const float y = 1.2f - 0.78f * float(n - 1);
        plate(w, std::string("row ") + d.name, root, s, {0, y}, kCard, {2.56f, 0.68f}, kPanel, 0.14f);
        image(w, "iconBack", root, s, {-1.0f, y}, kInset, {0.44f, 0.44f}, menuart::disc(), d.color);
        image(w, "icon", root, s, {-1.0f, y}, kWriting, {0.26f, 0.26f}, d.icon, kWhite);
        // Three lines beside the icon: the name, what it does, and the level with its unit.
        label(w, "name", root, s, {-0.72f, y + 0.17f}, d.name, 0.11f, kInk, TextAnchor::Left);
        label(w, "text", root, s, {-0.72f, y - 0.01f}, d.text, 0.07f, kSubtle, TextAnchor::Left);
        label(w, "unit", root, s, {-0.72f, y - 0.18f}, d.unit, 0.065f, kSubtle, TextAnchor::Left);
        // The number starts after the unit's estimated width and a gap of 0.06, so "CHANCE" with
        // six characters pushes it further right than "LEVEL" with five.
        label(w, menu::levelLabel(n), root, s, {-0.72f + textWidth(d.unit, 0.065f) + 0.06f, y - 0.18f}, "1",
              0.12f, kInk, TextAnchor::Left);
        GameObject& buy =
            button(w, menu::kUpgradeButtons[size_t(n - 1)], root, s, {0.84f, y}, {0.76f, 0.46f}, kGo);
        label(w, "caption", buy.ref(), s, {0, 0}, "UPGRADE", 0.07f).setLocalPosition({0, 0.11f, -kLayerStep});
        GameObject& cost =
            label(w, std::string(menu::kPriceLabel), buy.ref(), s, {0, 0}, "1200", 0.115f, kGoldText);
        cost.setLocalPosition({0, -0.06f, -kLayerStep});
        auto& price = cost.add<UpgradePrice>();
        // Ties the price to this row's skill by its saved key. The "1200" above is only the text
        // the label is created with.
        price.prefsName = profile::skillKey(n);
        // Leaves 0.04 free on each side of the 0.76 wide button.
        price.maxWidth = 0.68f;
    }
}

void makeSkinScreen(World& w) {
    GameObject& screen = screenRoot(w, "skinScreen", menu::kSkinScreenX);
    const ObjectRef root = screen.ref();
    const Sheet& s = kScreenSheet;
    meadow(w, root);
    title(w, root, "SKINS");
    label(w, std::string(menu::kSkinNumber), root, s, {0, 1.48f}, "1 / 1", 0.13f);

    // The glow is drawn on the kCard layer but takes its depth from this holder on kBackdrop, so
    // it covers the meadow while staying behind the screen's other parts.
    GameObject& glowPlace = node(w, "skinGoldBgPlace", root, s.at({0, 0.2f}, kBackdrop));
    GameObject& glow = image(w, std::string(menu::kSkinGoldBg), glowPlace.ref(), s, {0, 0}, kCard,
                             {1.7f, 1.7f}, menuart::disc(), {1, 0.95f, 0.7f, 0.55f});
    glow.setLocalPosition(kParked);
    // Nearer the camera, so the browsed skin fills the middle of the screen.
    const float nearer = kPlaneDistance - kBrowseDistance;
    // A point nearer the camera appears further from the screen's centre, so the height is reduced
    // by the ratio of the distances to be seen at -0.55 on the plane. If the browse distance were
    // half the plane's, the foot would stand at -0.275.
    const float footY = -0.55f * kBrowseDistance / kPlaneDistance;
    GameObject& place = node(w, std::string(menu::kSkinPlace), root, {0, footY, -nearer});
    place.setLocalRotation(Quat::euler(0, kSkinTurn, 0));

    GameObject& left = button(w, menu::kLeftButton, root, s, {-kSideColumnX, 0.15f}, {0.44f, 0.44f}, kSky);
    // One chevron sprite serves both arrows. The left one is turned half a circle about z, which
    // reverses it while its face stays toward the camera; a turn about y would show its back.
    image(w, "icon", left.ref(), s, {0, 0}, kWriting, {0.26f, 0.26f}, menuart::chevronIcon(), kWhite)
        .setLocalRotation(Quat::euler(0, 0, 180));
    // The chained call above was used for the rotation, so the icon is looked up again by name to
    // set its depth.
    left.findChild("icon")->setLocalPosition({0, 0, -kLayerStep});
    GameObject& right = button(w, menu::kRightButton, root, s, {kSideColumnX, 0.15f}, {0.44f, 0.44f}, kSky);
    image(w, "icon", right.ref(), s, {0, 0}, kWriting, {0.26f, 0.26f}, menuart::chevronIcon(), kWhite)
        .setLocalPosition({0, 0, -kLayerStep});
    // Paging answers at once, without the press bounce, so quick taps run through the skins.
    for (GameObject* arrow : {&left, &right}) arrow->setTag(std::string(tags::kButtonNoEffect));

    button(w, menu::kSelectButton, root, s, {0, -1.2f}, {1.4f, 0.42f}, kGo, "WEAR", 0.18f);
    // The buy panel stands in front of "b_select" and takes its clicks while a skin is not owned.
    const Sheet buySheet{s.order + 50};
    // 0.02 lies beyond the topmost layer's 0.016, so the card's collider comes before the "WEAR"
    // button's. The card is also larger, 2.56 by 0.62 against 1.4 by 0.42, and leaves no edge of
    // it to click.
    GameObject& buySpot = node(w, "buyPlaneSpot", root, {0, -1.2f, -0.02f});
    GameObject& buy = node(w, std::string(menu::kBuyPanel), buySpot.ref(), kParked);
    GameObject& card = plate(w, "buyCard", buy.ref(), buySheet, {0, 0}, kCard, {2.56f, 0.62f}, kPanel, 0.14f);
    blockClicks(card, {2.56f, 0.62f});
    // Parked separately inside a panel that is itself parked. The price shows only when both are
    // brought to zero, so the panel can be in view without it; the "BUY" button belongs to the
    // panel and not to this tag.
    GameObject& tag = node(w, std::string(menu::kBuyHere), buy.ref(), kParked);
    label(w, "priceCaption", tag.ref(), buySheet, {-0.55f, 0.15f}, "PRICE", 0.07f, kSubtle);
    image(w, "coin", tag.ref(), buySheet, {-0.98f, -0.06f}, kInset, {0.22f, 0.22f},
          SpriteLibrary::find("coin"), kGoldText);
    label(w, std::string(menu::kSkinPrice), tag.ref(), buySheet, {-0.84f, -0.06f}, "0", 0.15f, kInk,
          TextAnchor::Left);
    button(w, menu::kBuyButton, buy.ref(), buySheet, {0.7f, 0}, {0.9f, 0.42f}, kOrange, "BUY", 0.18f);
}

struct DayLook {
    SpriteId icon;
    Color iconColor;
    std::string text;
};

DayLook dayLook(int day) {
    const menu::CalendarDay reward = menu::calendarDay(day);
    // A skin takes precedence: on such a day the gold amount is not shown, whatever it is.
    if (reward.skin) return {menuart::pawIcon(), kPurple, "SKIN"};
    return {SpriteLibrary::find("coin"), kGoldText, std::to_string(reward.gold)};
}

void makeCalendarScreen(World& w) {
    const Sheet& s = kCalendarSheet;
    // Standing 0.1 nearer than the other screens puts the shade's collider before the HUD's
    // buttons, whose layers reach only 0.016 forward. The draw order of 400 against 300 does the
    // same for the picture.
    GameObject& screen = screenRoot(w, "calendarScreen", menu::kCalendarScreenX, kCalendarNearer);
    const ObjectRef root = screen.ref();
    // Covers the gold bar and the tabs too: the calendar is left only by claiming the day.
    GameObject& shade = image(w, "calendarShade", root, s, {0, 0}, kBackdrop, kShadeSize,
                              menuart::panel(kShadeSize, 0), {0.05f, 0.12f, 0.22f, 0.9f});
    blockClicks(shade, kShadeSize);
    label(w, "title", root, s, {0, kTitleY}, "DAILY REWARDS", 0.26f, kGoldText);
    label(w, "subtitle", root, s, {0, 1.48f}, "Come back every day!\nTap the green day to claim it.", 0.1f);
    for (int day = 1; day <= menu::kCalendarDays; ++day) {
        const bool last = day == menu::kCalendarDays;
        // Fills rows of three from the top left. Day 5 gives column 1, row 1, so it sits at (0,
        // -0.24).
        const int col = (day - 1) % 3, row = (day - 1) / 3;
        // The last day leaves the grid for a wide tile of its own below two rows. A third row
        // would fall at y = -1.26, right on that tile at -1.3, so a longer calendar needs a new
        // layout as well as a new fixed "DAY 7" text.
        const Vec2 xy = last ? Vec2{0, -1.3f} : Vec2{(float(col) - 1) * 0.84f, 0.78f - 1.02f * float(row)};
        const Vec2 size = last ? Vec2{2.36f, 0.82f} : Vec2{0.76f, 0.92f};
        // A button put together by hand, from a tinted sprite, the button tag and a collider. The
        // panel is drawn without a fill and shown with a white tint, so the tile's colour can be
        // set through the tint.
        GameObject& b =
            image(w, menu::dayButton(day), root, s, xy, kInset, size, menuart::panel(size, 0.12f), kWhite);
        b.setTag(std::string(tags::kButton));
        blockClicks(b, size);
        b.add<WeekReward>();
        const DayLook look = dayLook(day);
        // Children are created at the origin and then moved, so that each stands exactly one layer
        // step before its tile and not at the depth of its own layer.
        auto part = [&](GameObject& o, Vec2 at) { o.setLocalPosition({at.x, at.y, -kLayerStep}); };
        if (last) {
            part(label(w, "day", b.ref(), s, {0, 0}, "DAY 7", 0.12f), {-0.72f, 0.18f});
            part(label(w, "jackpot", b.ref(), s, {0, 0}, "JACKPOT", 0.09f, kGoldText), {-0.72f, -0.05f});
            part(image(w, "icon", b.ref(), s, {0, 0}, kWriting, {0.4f, 0.4f}, look.icon, look.iconColor),
                 {0.05f, 0});
            part(label(w, "reward", b.ref(), s, {0, 0}, look.text, 0.16f, kWhite, TextAnchor::Left),
                 {0.32f, 0});
        } else {
            part(label(w, "day", b.ref(), s, {0, 0}, "DAY " + std::to_string(day), 0.1f), {0, 0.32f});
            part(image(w, "icon", b.ref(), s, {0, 0}, kWriting, {0.36f, 0.36f}, look.icon, look.iconColor),
                 {0, 0.02f});
            part(label(w, "reward", b.ref(), s, {0, 0}, look.text, 0.11f), {0, -0.3f});
        }
    }
}

void makeAchievementScreen(World& w) {
    GameObject& screen = screenRoot(w, "achievementScreen", menu::kAchievementScreenX);
    const ObjectRef root = screen.ref();
    const Sheet& s = kScreenSheet;
    meadow(w, root);
    title(w, root, "ACHIEVEMENTS", 0.24f);
    label(w, "subtitle", root, s, {0, 1.52f}, "Grow your best herd to unlock them", 0.085f);
    for (int n = 1; n <= menu::kAchievementCount; ++n) {
        // Rows start at 1.24 and go down by 0.37, so the second is at 0.87. At a height of 0.32
        // only 0.05 stays free between them, and each added achievement extends the list further
        // down.
        const float y = 1.24f - 0.37f * float(n - 1);
        GameObject& item =
            plate(w, "achievement" + std::to_string(n), root, s, {0, y}, kCard, {2.56f, 0.32f}, kWhite, 0.1f);
        // The plate is drawn white and gets its cream colour from the tint. Another tint then
        // shows as its own colour and is not mixed with a cream fill.
        item.get<SpriteRenderer>()->color = kPanel;
        const ObjectRef p = item.ref();
        auto part = [&](GameObject& o, Vec2 at, float nearer = 1) {
            o.setLocalPosition({at.x, at.y, -kLayerStep * nearer});
        };
        part(image(w, "star", p, s, {0, 0}, kInset, {0.2f, 0.2f}, SpriteLibrary::find("star"), kOrange),
             {-1.1f, 0});
        // The goal and the reward are read from the same tables as the names, so this list follows
        // them when they change.
        part(label(w, "goal", p, s, {0, 0}, "Herd of " + std::to_string(menu::achievementThreshold(n)), 0.1f,
                   kInk, TextAnchor::Left),
             {-0.95f, 0});
        part(image(w, "coin", p, s, {0, 0}, kInset, {0.16f, 0.16f}, SpriteLibrary::find("coin"), kGoldText),
             {0.0f, 0});
        part(label(w, "reward", p, s, {0, 0}, "+" + std::to_string(menu::achievementReward(n)), 0.1f, kInk,
                   TextAnchor::Left),
             {0.1f, 0});
        // Three things share the spot at x = 0.9, at different depths: this check mark one step
        // forward, the claim button two and the lock four. Taking the lock away uncovers the
        // button, and taking the button away uncovers the check mark.
        part(image(w, "done", p, s, {0, 0}, kInset, {0.18f, 0.18f}, menuart::checkIcon(), kInk), {0.9f, 0});
        GameObject& claim =
            button(w, menu::achievementButton(n), p, s, {0, 0}, {0.64f, 0.26f}, kGo, "CLAIM", 0.1f);
        part(claim, {0.9f, 0}, 2);
        claim.add<AchiveItem>();
        GameObject& lock = plate(w, menu::lockName(n), p, s, {0, 0}, kCover, {0.66f, 0.28f}, kNo, 0.1f);
        part(lock, {0.9f, 0}, 4);
        // The lock is no button but needs a collider, since the claim button lies right behind it.
        // It is 0.02 larger each way, so no rim of that button can be hit.
        blockClicks(lock, {0.66f, 0.28f});
        GameObject& lockIcon =
            image(w, "icon", lock.ref(), s, {0, 0}, kCover, {0.16f, 0.16f}, menuart::lockIcon(), kWhite);
        lockIcon.setLocalPosition({0, 0, -kLayerStep});
        // The icon and the lock's plate are on the same layer, so the icon is raised to 145 to
        // draw over the plate's 140.
        lockIcon.get<SpriteRenderer>()->sortingOrder = s.sort(kCover) + 5;
    }
}

void makeInfoScreen(World& w) {
    GameObject& screen = screenRoot(w, "infoScreen", menu::kInfoScreenX);
    const ObjectRef root = screen.ref();
    const Sheet& s = kScreenSheet;
    meadow(w, root);
    title(w, root, "HOW TO PLAY");
    plate(w, "rulesCard", root, s, {0, 0.72f}, kCard, {2.56f, 1.5f}, kPanel, 0.14f);
    // Centred on the same point as the card, so its six lines spread evenly up and down. A longer
    // text must still fit the card's height of 1.5.
    label(w, "rules", root, s, {0, 0.72f},
          "Drag to steer your leader.\nEat food and smaller herds\nto grow your crowd.\nKeep away from "
          "farmers\n"
          "and bigger herds!\nSpend gold on upgrades and skins.",
          0.1f, kInk);
    button(w, menu::kPolicyButton, root, s, {0, -0.4f}, {1.9f, 0.34f}, kSky, "PRIVACY POLICY", 0.12f);
    button(w, menu::kSocialButton, root, s, {0, -0.84f}, {1.9f, 0.34f}, kBerry, "OUR PHOTOS", 0.12f);
    button(w, menu::kVideoPageButton, root, s, {0, -1.28f}, {1.9f, 0.34f}, kOrange, "OUR VIDEOS", 0.12f);
}

}  // namespace

// Order matters here. The camera comes first because the HUD hangs from it, and both effect
// templates exist before the parts they will fly to. `gui` and `menuController` are references
// used while many more objects and components are created, so the code relies on the world not
// moving them in memory.
void buildMenuScene(World& w) {
    ObjectRef camera = makeCamera(w);
    // The menu controller first: its creation sequence runs before every other set-up.
    GameObject& gui = node(w, std::string(names::kGui), camera, {0, 0, kPlaneDistance});
    auto& menuController = gui.add<MainMenu>();
    gui.add<AudioSource>().clip = "click";
    // Set after the component was added, so MainMenu must not expect its effects at the moment of
    // add(). These are templates to be copied, not objects standing in the scene.
    menuController.goldEffect = goldEffectTemplate(w);
    menuController.skinEffect = skinEffectTemplate(w);

    GameObject& collector = w.create(std::string(names::kSkinCollector));
    collector.add<SkinCollector>().skins = skins::createSkinTemplates(w);

    makeGoldBar(w, gui.ref());
    makeDownPanel(w, gui.ref());
    makeCrowdOffer(w, gui.ref());
    makeRatingPanel(w, gui.ref());
    // From here on the builders take no parent: each makes its own root in the world. They do not
    // use one another's objects, while the four before them all need `gui`.
    makePlayScreen(w);
    makeShopScreen(w);
    makeUpgradeScreen(w);
    makeSkinScreen(w);
    makeCalendarScreen(w);
    makeAchievementScreen(w);
    makeInfoScreen(w);
}

}  // namespace hr
