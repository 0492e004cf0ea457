#include "sim/GameSession.h"

#include "backends/sqlite/ProfileStoreFactory.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryStore.h"
#include "scenes/FirstScene.h"
#include "scenes/Scenes.h"
#include "state/FirstStartProfile.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

// Holds and opens the profile on disk; false (with `failure` set) when another program has it.
bool openProfileOnDisk(GameSession& s) {
    ProfileLock::Result locked = ProfileLock::acquire(s.dataDir);
    if (locked.status == ProfileLock::Status::InUse) {
        s.failure = "the profile in " + s.dataDir + " is in use by another program";
        return false;
    }
    // Without a lock file the directory is hardly usable; the store says what it makes of it, and
    // its transactions still keep concurrent updates whole.
    if (locked.status == ProfileLock::Status::Unavailable)
        log::error("STORE: " + locked.reason + "; the profile is not held against other programs");
    s.lock = std::move(locked.lock);
    s.store = openProfileStore(s.dataDir);
    s.analytics = std::make_unique<AnalyticsFileSink>(s.dataDir);
    return true;
}

}  // namespace

GameSession createSession(const SessionOptions& options, const std::string& firstScene,
                          const std::function<void(World&)>& beforeFirstScene) {
    GameSession s;
    s.dataDir = options.dataDir;
    if (s.dataDir.empty()) {
        s.store = std::make_unique<MemoryStore>();
    } else if (!openProfileOnDisk(s)) {
        return s;
    }
    s.world = std::make_unique<World>(options.seed);
    s.world->setStore(s.store.get());
    s.social = std::make_unique<LocalSocialSdk>();
    s.device = std::make_unique<LocalDevice>(s.dataDir);
    Services& services = s.world->services();
    services.analytics = s.analytics.get();
    services.social = s.social.get();
    services.device = s.device.get();
    services.framePumps.push_back([social = s.social.get()] { social->pump(); });
    s.ads = std::make_unique<LocalAdNetwork>(options.ads);
    services.ads = s.ads.get();
    services.adScreen = s.ads.get();
    services.framePumps.push_back(
        [ads = s.ads.get(), w = s.world.get()] { ads->pump(w->time().unscaledDeltaTime); });
    s.browser = std::make_unique<RecordingBrowser>();
    services.browser = s.browser.get();
    if (options.probeNetwork) {
        s.http = std::make_unique<CurlHttpClient>();
        services.http = s.http.get();
        services.framePumps.push_back([http = s.http.get()] { http->pump(); });
    }
    registerScenes(*s.world);
    // The menu's first visit writes the first-start values; a session that opens straight onto the
    // match never makes that visit, so it writes them itself and its hero plays as a new player.
    if (firstScene == names::kSceneGame) ensureFirstStartProfile(*s.store, s.world->random());
    if (beforeFirstScene) beforeFirstScene(*s.world);
    // A session that opens past the first scene makes what that scene would have left behind.
    if (firstScene != names::kSceneFirst) addLongLivedObjects(*s.world);
    s.world->loadSceneNow(firstScene);
    return s;
}

}  // namespace hr
