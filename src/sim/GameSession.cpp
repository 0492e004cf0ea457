#include "sim/GameSession.h"

#include "backends/sqlite/ProfileStoreFactory.h"
#include "scenes/Scenes.h"

namespace hr {

std::string resolveDataDir(const SessionOptions& options) {
    return options.dataDir.empty() ? defaultDataDir() : options.dataDir;
}

GameSession createSession(const SessionOptions& options, const std::string& firstScene,
                          const std::function<void(World&)>& beforeFirstScene) {
    GameSession s;
    s.dataDir = resolveDataDir(options);
    s.store = openProfileStore(s.dataDir);
    s.world = std::make_unique<World>(options.seed);
    s.world->setStore(s.store.get());
    s.analytics = std::make_unique<AnalyticsFileSink>(s.dataDir);
    s.social = std::make_unique<LocalSocialSdk>();
    s.device = std::make_unique<LocalDevice>(s.dataDir);
    Services& services = s.world->services();
    services.analytics = s.analytics.get();
    services.social = s.social.get();
    services.device = s.device.get();
    services.framePumps.push_back([social = s.social.get()] { social->pump(); });
    registerScenes(*s.world);
    if (beforeFirstScene) beforeFirstScene(*s.world);
    s.world->loadSceneNow(firstScene);
    return s;
}

}  // namespace hr
