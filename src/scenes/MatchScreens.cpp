#include "scenes/MatchScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "match/EndLevel.h"
#include "match/ExtraTime.h"
#include "match/MainSystem.h"
#include "match/MatchNames.h"
#include "match/Shkala.h"
#include "match/YourPlace.h"
#include "match/guiRankSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "presentation/Pulses.h"
#include "scenes/Translations.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

// ---- tunables
// Texts shrink to fit: a line of a screen stays inside its 5-unit band, a caption inside its plate.
constexpr float kTextRoom = 4.8f;          // units
constexpr float kCaptionRoom = 0.86f;      // of the plate's width
constexpr float kMatchSeconds = 120;       // s; half time falls on the whole minute
constexpr float kScreenHalfHeight = 6.0f;  // world units from the screen's centre to its top edge
constexpr float kPhoneAspect = 9.0f / 16.0f;
constexpr float kMargin = 0.25f;           // world units kept free along the screen's edges
constexpr float kBoardScale = 0.62f;       // ranking rows are 0.5 apart in the board's own units
constexpr float kCrownHeight = 3.4f;       // world units above the leader's origin
constexpr float kUiOverlayDepth = 10;      // the overlay camera draws after every field camera
constexpr float kAnnounceY = 1.5f;         // world units: below the ranking board, above the leader
constexpr float kCornerRadius = 0.42f;     // world units: the corners of panels and buttons
constexpr float kPanelPixels = 256;        // the longer side of a drawn panel image
constexpr float kPopOvershoot = 1.12f;     // a screen grows past its size once as it appears
constexpr float kPopSpeed = 4.5f;          // scale units per real second while it appears
constexpr float kButtonSwell = 1.07f;      // largest size of a swelling button, times its own
constexpr float kButtonSwellSpeed = 0.2f;  // scale units per real second
constexpr float kTextSwell = 1.1f;
constexpr float kTextSwellSpeed = 0.25f;

// Palette: bright, high-contrast colours that read on a small screen.
constexpr Color kInk{0.12f, 0.14f, 0.22f, 1};
constexpr Color kPanel{0.99f, 0.97f, 0.92f, 1};
constexpr Color kShade{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color kGo{0.20f, 0.78f, 0.32f, 1};
constexpr Color kNo{0.55f, 0.60f, 0.70f, 1};
constexpr Color kGoldText{1.0f, 0.82f, 0.15f, 1};
constexpr Color kOrange{1.0f, 0.55f, 0.12f, 1};
constexpr Color kSky{0.18f, 0.55f, 0.95f, 1};
constexpr Color kPill{0.08f, 0.10f, 0.18f, 0.78f};
constexpr Color kWhite = Color::white();

// Draw order of screen layers: later layers are nearer the camera and sorted after.
enum Layer : int { kBackdrop = 0, kCard = 1, kInset = 2, kWriting = 3 };
constexpr float kLayerStep = 0.02f;  // world units toward the camera per layer
constexpr int kSortBase = 100;

// A screen's content: its depth in front of the camera and its draw order above other screens.
struct Sheet {
    float depth;
    int sortOffset;
    Vec3 at(float x, float y, Layer layer) const {
        return {x, y, depth - kLayerStep * static_cast<float>(layer)};
    }
    int sort(Layer layer) const { return kSortBase + sortOffset + 10 * layer; }
};

SpriteId sprite(std::string_view name) { return SpriteLibrary::find(name); }

// A white rounded rectangle drawn for one panel size, so its corners stay round whatever the
// panel's proportions (a stretched sprite would turn them into ovals). Kept by size in the library.
SpriteId panelSprite(Vec2 size, float cornerRadius) {
    const std::string name = "panel_" + std::to_string(std::lround(size.x * 100)) + "x" +
                             std::to_string(std::lround(size.y * 100)) + "r" +
                             std::to_string(std::lround(cornerRadius * 100));
    if (SpriteId known = SpriteLibrary::find(name)) return known;
    const float pixelsPerUnit = kPanelPixels / std::max(size.x, size.y);
    ImageData image;
    image.width = std::max(4, static_cast<int>(std::lround(size.x * pixelsPerUnit)));
    image.height = std::max(4, static_cast<int>(std::lround(size.y * pixelsPerUnit)));
    image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 255);
    const float r = std::min(cornerRadius * pixelsPerUnit,
                             0.5f * static_cast<float>(std::min(image.width, image.height)));
    const float halfW = 0.5f * static_cast<float>(image.width),
                halfH = 0.5f * static_cast<float>(image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Signed distance to the rounded outline, in pixels; one pixel of soft edge.
            const float qx = std::fabs(static_cast<float>(x) + 0.5f - halfW) - (halfW - r);
            const float qy = std::fabs(static_cast<float>(y) + 0.5f - halfH) - (halfH - r);
            const float outside =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                           4 +
                       3] = static_cast<uint8_t>(std::lround(coverage * 255));
        }
    }
    return SpriteLibrary::add(name, std::move(image));
}

GameObject& uiNode(World& w, std::string name, ObjectRef parent, Vec3 local) {
    GameObject& o = w.create(std::move(name), parent);
    o.setLayer(layers::kUi);
    o.setLocalPosition(local);
    return o;
}

GameObject& card(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, Layer layer,
                 Vec2 size, Color color, std::string_view spriteName = {}) {
    GameObject& o = uiNode(w, std::move(name), parent, s.at(xy.x, xy.y, layer));
    auto& r = o.add<SpriteRenderer>();
    r.sprite =
        spriteName.empty() ? panelSprite(size, std::min(kCornerRadius, 0.5f * size.y)) : sprite(spriteName);
    r.color = color;
    r.size = size;
    r.sortingOrder = s.sort(layer);
    return o;
}

GameObject& text(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, std::string value,
                 float height, Color color, TextAnchor anchor = TextAnchor::Center) {
    GameObject& o = uiNode(w, std::move(name), parent, s.at(xy.x, xy.y, kWriting));
    auto& t = o.add<TextMesh>();
    t.text = std::move(value);
    t.characterSize = height;
    t.color = color;
    t.anchor = anchor;
    t.sortingOrder = s.sort(kWriting);
    t.maxWidth = kTextRoom;
    addTranslations(o, t.text);
    return o;
}

// A clickable button: a rounded plate with a caption, tagged "Button", with a collider on the UI
// layer for the pointer's ray.
GameObject& button(World& w, std::string_view name, ObjectRef parent, const Sheet& s, Vec2 xy, Vec2 size,
                   Color color, std::string caption, float captionHeight) {
    GameObject& b = card(w, std::string(name), parent, s, xy, kInset, size, color);
    b.setTag(std::string(tags::kButton));
    b.add<BoxCollider>().size = {size.x, size.y, 0.2f};
    GameObject& label = uiNode(w, "caption", b.ref(), {0, 0, -kLayerStep});
    auto& t = label.add<TextMesh>();
    t.text = std::move(caption);
    t.characterSize = captionHeight;
    t.color = kWhite;
    t.sortingOrder = s.sort(kWriting);
    t.maxWidth = size.x * kCaptionRoom;
    addTranslations(label, t.text);
    return b;
}

// A slow swell on real time, so it keeps breathing while the field is frozen.
void pulse(GameObject& o, float peak, float speed) {
    auto& z = o.add<ButtonZ>();
    z.scale = peak;
    z.speed = speed;
}

// The node a screen's card and buttons hang from: it pops in from nothing when the screen appears.
GameObject& popIn(World& w, ObjectRef root) {
    GameObject& pop = uiNode(w, "content", root, {0, 0, 0});
    auto& grow = pop.add<ScaleZfromZero>();
    grow.scale = kPopOvershoot;
    grow.startSpeed = kPopSpeed;
    grow.zoomSpeed = 0;
    return pop;
}

// A button that swells to draw the eye; the swell sits on a holder so that the press bounce on
// the button itself never fights it.
GameObject& callToAction(World& w, std::string_view name, ObjectRef parent, const Sheet& s, Vec2 xy,
                         Vec2 size, Color color, std::string caption, float captionHeight) {
    GameObject& holder = uiNode(w, std::string(name) + "Swell", parent, s.at(xy.x, xy.y, kBackdrop));
    pulse(holder, kButtonSwell, kButtonSwellSpeed);
    GameObject& b = button(w, name, holder.ref(), s, {0, 0}, size, color, std::move(caption), captionHeight);
    b.setLocalPosition({0, 0, -kLayerStep * static_cast<float>(kInset)});
    return b;
}

float screenDepth(const Camera& camera) {
    return kScreenHalfHeight / std::tan(camera.fieldOfView * kDegToRad * 0.5f);
}

float screenHalfWidth(World& w) {
    Vec2 size = w.input().screenSize();
    float aspect = size.y > 0 ? size.x / size.y : kPhoneAspect;
    return kScreenHalfHeight * aspect;
}

std::string extraTimeCaption() { return "+" + std::to_string(static_cast<int>(kMatchSeconds * 0.5f)) + " s"; }

// ---- HUD

// Top right, clear of the ranking board on the left.
void buildClock(World& w, ObjectRef hud, const Sheet& s) {
    const Vec2 pill{2.4f, 1.05f};
    const Vec2 at{screenHalfWidth(w) - kMargin - pill.x * 0.5f, kScreenHalfHeight - kMargin - pill.y * 0.5f};
    GameObject& clock = text(w, std::string(match::kTimerLabel), hud, s, at,
                             MainSystem::clockText(kMatchSeconds), 0.75f, kWhite);
    // The pill is the clock's child so it leaves the screen with it at the end.
    card(w, "clockPill", clock.ref(), s, {0, 0}, kBackdrop, pill, kPill).setLocalPosition({0, 0, 0.06f});
    GameObject& bar = card(w, "clockBar", clock.ref(), s, {0, 0}, kCard, {pill.x - 0.5f, 0.08f}, kGoldText);
    bar.setLocalPosition({0, -0.38f, 0.03f});
    bar.setLocalScale({0, 1, 1});
    bar.add<Shkala>().fixS = 1;
}

ObjectRef buildRow(World& w, ObjectRef board, const Sheet& s, int index) {
    const bool hero = index == 0;
    GameObject& row = uiNode(w, hero ? std::string(match::kHeroRow) : "rank" + std::to_string(index), board,
                             {0, guiRankSystem::placeHeight(index + 1), 0});
    const Sheet inRow{0, s.sortOffset};
    if (hero) card(w, "heroMark", row.ref(), inRow, {0, 0}, kBackdrop, {3.8f, 0.5f}, kWhite);
    card(w, std::string(match::kRowBackground), row.ref(), inRow, {0, 0}, kCard, {3.6f, 0.42f}, kNo);
    text(w, std::string(match::kRowName), row.ref(), inRow, {-1.62f, 0}, "", 0.3f, kWhite, TextAnchor::Left);
    text(w, std::string(match::kRowCount), row.ref(), inRow, {1.62f, 0}, "0", 0.32f, kWhite,
         TextAnchor::Right);
    return row.ref();
}

MeshId crownMesh() {
    static MeshId id = [] {
        MeshData m;
        meshgen::merge(m, meshgen::cylinder(0.55f, 0.35f, 20), 0);
        for (int k = 0; k < 5; ++k) {
            const float a = static_cast<float>(k) * 72.0f * kDegToRad;
            meshgen::merge(m, meshgen::cone(0.16f, 0.45f, 10), 0,
                           {0.45f * std::sin(a), 0.17f, 0.45f * std::cos(a)});
        }
        meshgen::computeBounds(m);
        return MeshLibrary::add(std::move(m));
    }();
    return id;
}

ObjectRef buildCrown(World& w) {
    GameObject& crown = w.create("crown");
    GameObject& model = w.create("crownModel", crown.ref());
    model.setLocalPosition({0, kCrownHeight, 0});
    auto& r = model.add<MeshRenderer>();
    r.setMesh(crownMesh());
    r.materials = {Material{kGoldText, true}};
    r.castShadow = false;
    auto& spin = model.add<Animation>();
    spin.kind = AnimationKind::Spin;
    spin.speed = 0.35f;
    return crown.ref();
}

void buildBoard(World& w, ObjectRef hud, const Sheet& s, const std::vector<ObjectRef>& leaders) {
    const float rowHalfWidth = 1.9f * kBoardScale;
    GameObject& board =
        uiNode(w, "RankBoard", hud,
               {-screenHalfWidth(w) + kMargin + rowHalfWidth, kScreenHalfHeight - kMargin - 0.2f, 0});
    board.setLocalScale({kBoardScale, kBoardScale, 1});
    auto& rank = board.add<guiRankSystem>();
    rank.crown = buildCrown(w);
    for (int i = 0; i < guiRankSystem::kLeaders; ++i) {
        rank.unitsGUI.push_back(buildRow(w, board.ref(), s, i));
        rank.units.push_back(static_cast<size_t>(i) < leaders.size() ? leaders[static_cast<size_t>(i)]
                                                                     : ObjectRef{});
    }
}

void buildTutorial(World& w, ObjectRef hud, const Sheet& s) {
    GameObject& tutorial = uiNode(w, std::string(match::kTutorial), hud, {0, -2.6f, 0});
    card(w, "tutorialCard", tutorial.ref(), s, {0, 0}, kCard, {5.6f, 2.6f}, kPill);
    GameObject& title =
        text(w, "tutorialTitle", tutorial.ref(), s, {0, 0.5f}, "TAP TO START", 0.7f, kGoldText);
    pulse(title, kTextSwell, kTextSwellSpeed);
    text(w, "tutorialHint", tutorial.ref(), s, {0, -0.5f},
         "Drag to steer your leader\nand gather the biggest herd!", 0.32f, kWhite);
}

void buildExtraTimeBackdrop(World& w, ObjectRef gui, const Sheet& s) {
    GameObject& backdrop = uiNode(w, std::string(match::kExtraTimeBackdrop), gui, {0, 0, 0});
    const float width = 2 * screenHalfWidth(w) + 1;
    card(w, "extraTimeShade", backdrop.ref(), s, {0, 0}, kBackdrop, {width, 2 * kScreenHalfHeight + 1},
         kShade);
}

// ---- templates

ObjectRef announcementTemplate(World& w, const Sheet& s) {
    GameObject& root = w.createTemplate("HalfTimeAnnouncement");
    root.setLayer(layers::kUi);
    ObjectRef content = popIn(w, root.ref()).ref();
    card(w, "announceCard", content, s, {0, kAnnounceY}, kCard, {4.4f, 1.7f}, kOrange);
    text(w, "announceTitle", content, s, {0, kAnnounceY + 0.42f}, "HALF TIME IN", 0.4f, kWhite);
    GameObject& count = text(w, std::string(match::kHalfTimeCountdown), content, s, {0, kAnnounceY - 0.28f},
                             "5 sec", 0.72f, kWhite);
    pulse(count, kTextSwell, kTextSwellSpeed);
    return root.ref();
}

ObjectRef pauseTemplate(World& w, const Sheet& s, float halfWidth) {
    GameObject& root = w.createTemplate("HalfTimePause");
    root.setLayer(layers::kUi);
    card(w, "pauseShade", root.ref(), s, {0, 0}, kBackdrop, {2 * halfWidth + 1, 2 * kScreenHalfHeight + 1},
         kShade);
    ObjectRef content = popIn(w, root.ref()).ref();
    card(w, "pauseCard", content, s, {0, 0.4f}, kCard, {5.4f, 2.6f}, kSky);
    text(w, "pauseTitle", content, s, {0, 0.95f}, "HALF TIME", 0.85f, kWhite);
    GameObject& hint = text(w, "pauseHint", content, s, {0, -0.3f}, "Tap to continue", 0.45f, kWhite);
    pulse(hint, kTextSwell, kTextSwellSpeed);
    return root.ref();
}

ObjectRef crowdOfferTemplate(World& w, const Sheet& s) {
    GameObject& root = w.createTemplate("CrowdOffer");
    root.setLayer(layers::kUi);
    ObjectRef content = popIn(w, root.ref()).ref();
    card(w, "offerCard", content, s, {0, 0}, kCard, {5.6f, 6.4f}, kPanel);
    card(w, "offerBand", content, s, {0, 2.45f}, kInset, {5.0f, 1.1f}, kOrange);
    text(w, "offerTitle", content, s, {0, 2.45f}, "+20 PETS!", 0.72f, kWhite);
    card(w, "offerIcon", content, s, {0, 1.0f}, kInset, {1.4f, 1.4f}, kOrange, "icon_crowd");
    text(w, "offerText", content, s, {0, -0.35f}, "Watch a video and start\nthe second half bigger", 0.34f,
         kInk);
    callToAction(w, match::kCrowdButton, content, s, {0, -1.55f}, {4.2f, 1.05f}, kGo, "WATCH  +20", 0.52f);
    button(w, match::kNoCrowdButton, content, s, {0, -2.6f}, {3.0f, 0.7f}, kNo, "No, thanks", 0.36f);
    return root.ref();
}

ObjectRef extraTimeTemplate(World& w, const Sheet& s) {
    GameObject& root = w.createTemplate("ExtraTimeOffer");
    root.setLayer(layers::kUi);
    root.add<ExtraTime>();
    ObjectRef content = popIn(w, root.ref()).ref();
    card(w, "extraCard", content, s, {0, 0}, kCard, {5.6f, 6.4f}, kPanel);
    card(w, "extraBand", content, s, {0, 2.45f}, kInset, {5.0f, 1.1f}, kSky);
    text(w, "extraTitle", content, s, {0, 2.45f}, "EXTRA TIME?", 0.68f, kWhite);
    card(w, "circleBack", content, s, {0, 0.6f}, kInset, {2.1f, 2.1f}, kPill, "circle");
    GameObject& circle = uiNode(w, std::string(match::kOfferCircle), content, s.at(0, 0.6f, kWriting));
    auto& fill = circle.add<Image>();
    fill.sprite = sprite("ring");
    fill.color = kGoldText;
    fill.size = {2.1f, 2.1f};
    fill.radial = true;
    fill.sortingOrder = s.sort(kWriting);
    text(w, "extraSeconds", content, s, {0, 0.6f}, extraTimeCaption(), 0.52f, kWhite);
    callToAction(w, match::kGetItButton, content, s, {0, -1.55f}, {4.2f, 1.05f}, kGo,
                 "WATCH  " + extraTimeCaption(), 0.52f);
    button(w, match::kNoThanksButton, content, s, {0, -2.6f}, {3.0f, 0.7f}, kNo, "No, thanks", 0.36f);
    return root.ref();
}

ObjectRef endTemplate(World& w, const Sheet& s, float halfWidth) {
    GameObject& root = w.createTemplate("EndScreen");
    root.setLayer(layers::kUi);
    root.add<EndLevel>();
    auto& fanfare = root.add<AudioSource>();
    fanfare.clip = "cheer";
    fanfare.playOnAwake = true;
    card(w, "endShade", root.ref(), s, {0, 0}, kBackdrop, {2 * halfWidth + 1, 2 * kScreenHalfHeight + 1},
         kShade);
    ObjectRef content = popIn(w, root.ref()).ref();
    card(w, "endCard", content, s, {0, -0.3f}, kCard, {5.6f, 7.0f}, kPanel);
    card(w, "endBand", content, s, {0, 2.5f}, kInset, {5.0f, 1.1f}, kGo);
    text(w, "endTitle", content, s, {0, 2.5f}, "MATCH OVER", 0.68f, kWhite);
    text(w, "endPlaceCaption", content, s, {0, 1.45f}, "YOUR PLACE", 0.36f, kInk);
    text(w, "t_place", content, s, {0, 0.65f}, "-", 1.0f, kOrange).add<YourPlace>();
    card(w, "coinIcon", content, s, {-0.9f, -0.45f}, kInset, {0.8f, 0.8f}, kGoldText, "coin");
    text(w, std::string(match::kYourCoins), content, s, {-0.35f, -0.45f}, "0", 0.7f, kInk, TextAnchor::Left);
    callToAction(w, match::kDoubleGoldButton, content, s, {0, -1.7f}, {4.2f, 1.05f}, kGo, "x2  GOLD", 0.52f);
    button(w, match::kMenuButton, content, s, {0, -2.95f}, {3.2f, 0.85f}, kOrange, "MENU", 0.46f);
    return root.ref();
}

ObjectRef resolveCamera(World& w, ObjectRef given) {
    if (given) return given;
    return w.find(names::kMainCamera);
}

// Screens sit on the UI layer: the field camera leaves them out, an overlay camera at the same
// pose draws them on top, and nothing on the field ever touches a button's collider.
void addOverlayCamera(World& w, GameObject& mainCamera) {
    auto* field = mainCamera.get<Camera>();
    if (!field) return;
    field->cullingMask &= ~(1u << layers::kUi);
    GameObject& overlay = w.create("UI Camera", mainCamera.ref());
    auto& cam = overlay.add<Camera>();
    cam.fieldOfView = field->fieldOfView;
    cam.nearClip = field->nearClip;
    cam.depth = field->depth + kUiOverlayDepth;
    cam.cullingMask = 1u << layers::kUi;
    cam.clearDepthOnly = true;
    for (int layer = 0; layer < 32; ++layer) w.physics().setLayerCollision(layers::kUi, layer, false);
}

}  // namespace

void addMatchFlow(World& w, const MatchFlowParts& parts) {
    ObjectRef cameraRef = resolveCamera(w, parts.camera);
    GameObject* camera = cameraRef.get();
    if (!camera || !camera->get<Camera>()) {
        log::error("MATCH: no main camera to hang the screens on");
        return;
    }
    addOverlayCamera(w, *camera);
    const float depth = screenDepth(*camera->get<Camera>());
    const float halfWidth = screenHalfWidth(w);
    // Later screens draw over earlier ones: the crowd offer over the pause screen, the end screen
    // over everything.
    const Sheet hudSheet{0, 0};
    // Every screen stands nearer than the HUD, so its shade dims the board and the clock too.
    const Sheet announceSheet{depth - 0.15f, 100};
    const Sheet pauseSheet{depth - 0.15f, 200};
    const Sheet offerSheet{depth - 0.3f, 300};
    const Sheet backdropSheet{depth - 0.15f, 400};
    const Sheet extraSheet{depth - 0.3f, 500};
    const Sheet endSheet{depth - 0.45f, 600};

    GameObject& hud = uiNode(w, "HUD", cameraRef, {0, 0, depth});
    buildClock(w, hud.ref(), hudSheet);
    buildBoard(w, hud.ref(), hudSheet, parts.leaders);
    buildTutorial(w, hud.ref(), hudSheet);

    GameObject& gui = uiNode(w, std::string(names::kGui), cameraRef, {0, 0, 0});
    buildExtraTimeBackdrop(w, gui.ref(), backdropSheet);

    GameObject* holder = w.find(names::kMainSystem).get();
    if (!holder) holder = &w.create(std::string(names::kMainSystem));
    auto* ms = holder->get<MainSystem>();
    if (!ms) ms = &holder->add<MainSystem>();
    if (!holder->get<AudioSource>()) holder->add<AudioSource>().clip = "click";
    ms->gameTimer = kMatchSeconds;
    ms->halfTimeGo = announcementTemplate(w, announceSheet);
    ms->tapToContinue = pauseTemplate(w, pauseSheet, halfWidth);
    ms->rewardCrowdGame = crowdOfferTemplate(w, offerSheet);
    ms->ExtraTime = extraTimeTemplate(w, extraSheet);
    ms->EndLevel = endTemplate(w, endSheet, halfWidth);
    ms->BootsPrefabs = parts.boostTemplates;
}

}  // namespace hr
