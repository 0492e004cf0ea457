// The game in a browser page (built with emscripten, see src/backends/web/web.cmake): the same
// scenes and services as the desktop game, with the profile in the browser's database, analytics
// on the console and in that database, the local ads network drawn over the canvas, fetch() for
// HTTP (the connectivity probe asks the page's own server), and the page's local storage for the
// install id, set up in a world as the desktop programs set theirs up (sim/SessionSetup.h).
// main() returns once the page's frame loop runs; everything it built lives as long as the page.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/local/AnalyticsFileSink.h"
#include "backends/local/LocalAdNetwork.h"
#include "backends/local/LocalDevice.h"
#include "backends/local/LocalSocialSdk.h"
#include "backends/web/IndexedDbStore.h"
#include "backends/web/WebApp.h"
#include "backends/web/WebBrowser.h"
#include "backends/web/WebDevice.h"
#include "backends/web/WebEventLog.h"
#include "backends/web/WebHttpClient.h"
#include "platform/core/JsonString.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Text.h"
#include "services/CheckInternet.h"
#include "sim/SessionSetup.h"
#include "state/SceneNames.h"

namespace {

constexpr const char* kInstallIdSetting = "herdrush.install_id";

// The analytics SDK of the page: the desktop sink's JSON line for each event, on the console and
// in the page's database. The dependency check has nothing to wait for in a browser; it reports
// its status from the next frame's pumps, as asynchronously as the desktop's worker does.
class WebAnalytics final : public hr::AnalyticsSdk {
public:
    void checkDependenciesAsync(DependencyCallback onComplete) override {
        pendingChecks_.push_back(std::move(onComplete));
    }
    void logEvent(std::string_view name) override { logEvent(name, {}); }
    void logEvent(std::string_view name, const std::vector<hr::AnalyticsParameter>& parameters) override {
        hr::webeventlog::append(hr::analyticsEventJson(name, parameters));
    }
    void pump() {
        std::vector<DependencyCallback> ready;
        ready.swap(pendingChecks_);
        for (auto& callback : ready)
            if (callback)
                callback(hr::dependency::kAvailable,
                         std::string(hr::dependency::statusName(hr::dependency::kAvailable)));
    }

private:
    std::vector<DependencyCallback> pendingChecks_;
};

// The install id the page keeps; a first visit (or a page without storage) makes a new one.
std::string installId() {
    std::string id = hr::browserSetting(kInstallIdSetting);
    if (hr::isInstallId(id)) return id;
    id = hr::newInstallId();
    hr::setBrowserSetting(kInstallIdSetting, id);
    return id;
}

// Everything the page's game is made of, declared in the order it is let go (never, in practice:
// the page ends with the tab).
struct WebGame {
    std::unique_ptr<hr::IndexedDbStore> store;
    std::unique_ptr<WebAnalytics> analytics;
    std::unique_ptr<hr::LocalSocialSdk> social;
    std::unique_ptr<hr::WebDevice> device;
    std::unique_ptr<hr::LocalAdNetwork> ads;
    std::unique_ptr<hr::WebHttpClient> http;
    std::unique_ptr<hr::WebBrowser> browser;
    std::unique_ptr<hr::World> world;
};

WebGame* theGame = nullptr;

uint64_t seedFromClock() { return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()); }

void build(WebGame& g) {
    g.store = std::make_unique<hr::IndexedDbStore>();
    g.analytics = std::make_unique<WebAnalytics>();
    g.social = std::make_unique<hr::LocalSocialSdk>();
    const hr::DeviceSettings settings;
    g.device = std::make_unique<hr::WebDevice>(
        hr::WebDeviceFacts{settings.packageIdentifier, settings.storeHost, installId(),
                           hr::languageFromLocale(hr::browserLanguageTag())});
    // The player closes full-screen ads with their close button, as in the desktop window.
    g.ads = std::make_unique<hr::LocalAdNetwork>();
    g.http = std::make_unique<hr::WebHttpClient>();
    g.browser = std::make_unique<hr::WebBrowser>();

    hr::SessionServices services;
    services.store = g.store.get();
    services.analytics = g.analytics.get();
    services.social = g.social.get();
    services.device = g.device.get();
    services.ads = g.ads.get();
    services.http = g.http.get();
    services.browser = g.browser.get();
    services.pumps.push_back([http = g.http.get()] { http->pump(); });
    services.pumps.push_back([analytics = g.analytics.get()] { analytics->pump(); });
    // As on the desktop, the page opens on the first scene, which goes on to the menu; the menu's
    // first visit writes a fresh profile's starting values.
    g.world = hr::startSessionWorld(seedFromClock(), services, std::string(hr::names::kSceneFirst));
    // A page may read the answers only of its own server (the browser's same-origin rule), so the
    // connectivity probe asks the page's server for the page itself, before its first probe.
    if (hr::GameObject* adsObject = g.world->find(hr::names::kAds).get())
        if (auto* probe = adsObject->get<hr::CheckInternet>())
            probe->address = hr::WebHttpClient::pageAddress();
}

}  // namespace

// For the page's script and its test: what the running game shows of one object, as JSON:
// {"scene": ..., "time": <game seconds>, "timeScale": ..., "frames": ..., "found": true, "x": ...,
//  "y": ..., "z": ..., "screenX": ..., "screenY": ...}, the screen position in drawing-buffer pixels
// from the bottom left, through the main camera; a text adds "text", a text field "text" and
// "focused".
extern "C" EMSCRIPTEN_KEEPALIVE const char* herd_inspect(const char* objectName) {
    static std::string answer;
    if (!theGame || !theGame->world) return "{}";
    hr::World& world = *theGame->world;
    answer = "{\"scene\": " + hr::jsonString(world.activeScene()) +
             ", \"time\": " + std::to_string(world.time().time) +
             ", \"timeScale\": " + std::to_string(world.time().timeScale) +
             ", \"frames\": " + std::to_string(world.time().frameCount);
    const hr::ObjectRef found = world.find(objectName ? objectName : "");
    if (const hr::GameObject* object = found.get()) {
        const hr::Vec3 p = object->position();
        answer += ", \"found\": true, \"x\": " + std::to_string(p.x) + ", \"y\": " + std::to_string(p.y) +
                  ", \"z\": " + std::to_string(p.z);
        if (const auto* field = object->get<hr::TextInputField>())
            answer += ", \"text\": " + hr::jsonString(field->text) +
                      ", \"focused\": " + (field->focused ? "true" : "false");
        else if (const auto* mesh = object->get<hr::TextMesh>())
            answer += ", \"text\": " + hr::jsonString(mesh->text);
        else if (const auto* canvas = object->get<hr::CanvasText>())
            answer += ", \"text\": " + hr::jsonString(canvas->text);
        if (const hr::Camera* camera = world.render().mainCamera()) {
            const hr::Vec3 screen = camera->worldToScreenPoint(p);
            answer +=
                ", \"screenX\": " + std::to_string(screen.x) + ", \"screenY\": " + std::to_string(screen.y);
        }
    } else {
        answer += ", \"found\": false";
    }
    answer += "}";
    return answer.c_str();
}

int main() {
    if (hr::IndexedDbStore::heldByAnotherTab()) {
        hr::WebApp::refuse(
            "Herd Rush is open in another tab. Play on there, or close it and reload this page.");
        return 0;
    }
    theGame = new WebGame();
    build(*theGame);
    if (!hr::WebApp::start(*theGame->world)) return 1;
    std::printf("herdrush: running in the browser\n");
    return 0;
}
