#include "scenes/FirstScene.h"

#include <string>

#include "menu/FirstScene.h"
#include "menu/MenuNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "presentation/Pulses.h"
#include "scenes/AdsObject.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuKit.h"
#include "scenes/MenuScene.h"
#include "scenes/PortraitFit.h"
#include "scenes/Skins.h"
#include "services/AnalyticsLogger.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

using namespace menukit;

constexpr Color kSkyColor{0.49f, 0.78f, 0.95f, 1};
constexpr Color kGrass{0.42f, 0.74f, 0.29f, 1};
constexpr const char* kLoggerObject = "AnalyticsLogger";
// The three animals of the title picture: skin indexes, places on the screen plane, turns.
struct Guest {
    int skin;
    float x, y;
    float turn;  // degrees about y; 180 faces the camera
};
constexpr Guest kGuests[] = {{1, -0.72f, -0.98f, 205}, {0, 0.0f, -1.22f, 180}, {2, 0.72f, -0.98f, 155}};
constexpr float kGuestDepth = 1.8f;   // world units behind the screen plane
constexpr float kMeadowDepth = 3.5f;  // behind the animals

void addGuests(World& w, ObjectRef screen) {
    std::vector<ObjectRef> skins = skins::createSkinTemplates(w);
    for (const Guest& g : kGuests) {
        if (g.skin >= int(skins.size())) continue;
        const BehindPlane at = behindPlane({g.x, g.y}, kGuestDepth, menuscene::kPlaneDistance);
        GameObject& place = node(w, "guest" + std::to_string(g.skin), screen, at.local);
        ObjectRef model = w.instantiate(skins[size_t(g.skin)], place.position(), Quat::euler(0, g.turn, 0));
        if (model) model->setParent(place.ref());
    }
}

}  // namespace

void addLongLivedObjects(World& world) {
    // Asked of this world: another world of the process (a test's, say) may have its own logger.
    GameObject* logger = world.find(kLoggerObject).get();
    if (!logger || !logger->get<AnalyticsLogger>()) world.create(kLoggerObject).add<AnalyticsLogger>();
    // The ads controller (and the connectivity probe riding on it) serves every scene from here on,
    // on a platform that has an ads SDK.
    if (world.services().ads && !world.find(names::kAds)) addAdsObject(world);
}

void buildFirstScene(World& w) {
    addLongLivedObjects(w);
    GameObject& cam = w.create(std::string(names::kMainCamera));
    cam.setTag(std::string(tags::kMainCamera));
    cam.setPosition({0, menu::kCameraY, menu::kCameraZ});
    auto& c = cam.add<Camera>();
    c.fieldOfView = menuscene::kFieldOfView;
    c.nearClip = 0.1f;
    c.farClip = 60;
    c.clearColor = kSkyColor;
    auto& fit = cam.add<PortraitFit>();
    fit.halfWidth = menuscene::kHalfWidth;
    fit.halfHeight = menuscene::kHalfHeight;
    fit.distance = menuscene::kPlaneDistance;

    const Sheet s{100};
    GameObject& screen = node(w, "titleScreen", {}, {0, menu::kCameraY, menuscene::kPlaneZ});
    const BehindPlane meadowAt = behindPlane({0, -1.9f}, kMeadowDepth, menuscene::kPlaneDistance);
    image(w, "meadow", screen.ref(), s, {0, 0}, kBackdrop, Vec2{4.6f, 2.0f} * meadowAt.scale, menuart::disc(),
          kGrass)
        .setLocalPosition(meadowAt.local);
    image(w, "sun", screen.ref(), s, {0.95f, 1.95f}, kBackdrop, {0.9f, 0.9f}, menuart::disc(),
          {1.0f, 0.93f, 0.55f, 1});
    label(w, "title", screen.ref(), s, {0, 1.2f}, "HERD\nRUSH", 0.5f, kGoldText);
    label(w, "tagline", screen.ref(), s, {0, 0.45f}, "Gather the biggest herd!", 0.13f);
    GameObject& loading = label(w, "loading", screen.ref(), s, {0, -2.05f}, "Loading...", 0.12f);
    auto& pulse = loading.add<ButtonZ>();
    pulse.scale = 1.1f;
    pulse.speed = 0.25f;
    addGuests(w, screen.ref());

    w.create("FirstScene").add<FirstScene>();
}

}  // namespace hr
