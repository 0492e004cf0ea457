#pragma once
// Builds a ready-to-run world for the programs: the saved profile opened from the data directory,
// the local analytics, social and device services, the scenes registered, the first scene loaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backends/local/AnalyticsFileSink.h"
#include "backends/local/LocalDevice.h"
#include "backends/local/LocalSocialSdk.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

namespace hr {

// What a session is started with: the run's random seed and the profile's data directory (empty:
// the user's default one).
struct SessionOptions {
    uint64_t seed = 1;
    std::string dataDir;
};

struct GameSession {
    std::unique_ptr<KeyValueStore> store;
    // The services are declared before the world so that they outlive it.
    std::unique_ptr<AnalyticsFileSink> analytics;
    std::unique_ptr<LocalSocialSdk> social;
    std::unique_ptr<LocalDevice> device;
    std::unique_ptr<World> world;
    std::string dataDir;
};

// The data directory the options name, or the user's default one.
std::string resolveDataDir(const SessionOptions& options);
// `beforeFirstScene` runs on the ready world just before the first scene loads.
GameSession createSession(const SessionOptions& options, const std::string& firstScene,
                          const std::function<void(World&)>& beforeFirstScene = {});

}  // namespace hr
