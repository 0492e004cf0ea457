#include "sim/GameSession.h"

#include "backends/sqlite/ProfileStoreFactory.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryStore.h"
#include "sim/SessionSetup.h"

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
    s.social = std::make_unique<LocalSocialSdk>();
    s.device = std::make_unique<LocalDevice>(s.dataDir);
    s.ads = std::make_unique<LocalAdNetwork>(options.ads);
    s.browser = std::make_unique<RecordingBrowser>();
    SessionServices services;
    services.store = s.store.get();
    services.analytics = s.analytics.get();
    services.social = s.social.get();
    services.device = s.device.get();
    services.ads = s.ads.get();
    services.browser = s.browser.get();
    if (options.probeNetwork) {
        s.http = std::make_unique<CurlHttpClient>();
        services.http = s.http.get();
        services.pumps.push_back([http = s.http.get()] { http->pump(); });
    }
    s.world = startSessionWorld(options.seed, services, firstScene, beforeFirstScene);
    return s;
}

}  // namespace hr
