#include "sim/SessionSetup.h"

#include "scenes/FirstScene.h"
#include "scenes/Scenes.h"
#include "state/FirstStartProfile.h"
#include "state/SceneNames.h"

namespace hr {

std::unique_ptr<World> startSessionWorld(uint64_t seed, const SessionServices& given,
                                         const std::string& firstScene,
                                         const std::function<void(World&)>& beforeFirstScene) {
    auto world = std::make_unique<World>(seed);
    world->setStore(given.store);
    Services& services = world->services();
    services.analytics = given.analytics;
    services.social = given.social;
    services.device = given.device;
    services.ads = given.ads;
    services.adScreen = given.ads;
    services.http = given.http;
    services.browser = given.browser;
    if (given.social) services.framePumps.push_back([social = given.social] { social->pump(); });
    if (given.ads)
        services.framePumps.push_back(
            [ads = given.ads, w = world.get()] { ads->pump(w->time().unscaledDeltaTime); });
    for (const std::function<void()>& pump : given.pumps) services.framePumps.push_back(pump);
    registerScenes(*world);
    // The menu's first visit writes the first-start values; a session that opens straight onto the
    // match never makes that visit, so it writes them itself and its hero plays as a new player.
    if (firstScene == names::kSceneGame) ensureFirstStartProfile(*given.store, world->random());
    if (beforeFirstScene) beforeFirstScene(*world);
    // A session that opens past the first scene makes what that scene would have left behind.
    if (firstScene != names::kSceneFirst) addLongLivedObjects(*world);
    world->loadSceneNow(firstScene);
    return world;
}

}  // namespace hr
