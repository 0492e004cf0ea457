#pragma once
// Builds a ready-to-run world for the desktop programs: the saved profile (held by this process, or
// in memory), the local analytics, social and device services, then the set-up every program
// shares (sim/SessionSetup.h: the scenes registered, the first scene loaded).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backends/curl/CurlHttpClient.h"
#include "backends/headless/RecordingBrowser.h"
#include "backends/local/AnalyticsFileSink.h"
#include "backends/local/LocalAdNetwork.h"
#include "backends/local/LocalDevice.h"
#include "backends/local/LocalSocialSdk.h"
#include "backends/sqlite/ProfileLock.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

namespace hr {

// What a session is started with: the run's random seed and the profile's data directory.
struct SessionOptions {
    uint64_t seed = 1;
    // Empty: a fresh profile in memory, and nothing is written to disk (no events file, no install
    // id). Otherwise the profile there, held against other programs for the session's life.
    std::string dataDir;
    // The local ads network. By default a viewer closes each full-screen ad by itself once it has
    // played (the simulator, headless and screenshot runs); the windowed game waits for the player.
    LocalAdSettings ads = autoViewedAds();
    // Only the game played in its window probes its page on the network; everything else (tests,
    // the simulator, headless and screenshot runs) has no HTTP client and sends nothing.
    bool probeNetwork = false;

    static LocalAdSettings autoViewedAds() {
        LocalAdSettings s;
        s.autoCloseSeconds = s.videoSeconds + 0.5f;
        return s;
    }
};

struct GameSession {
    // Declared first so that it is let go last, after the profile has closed.
    std::unique_ptr<ProfileLock> lock;
    std::unique_ptr<KeyValueStore> store;
    // The services are declared before the world so that they outlive it. No analytics SDK for a
    // profile in memory: its events go nowhere.
    std::unique_ptr<AnalyticsFileSink> analytics;
    std::unique_ptr<LocalSocialSdk> social;
    std::unique_ptr<LocalDevice> device;
    std::unique_ptr<LocalAdNetwork> ads;
    std::unique_ptr<CurlHttpClient> http;  // only when the session may probe the network
    std::unique_ptr<RecordingBrowser> browser;
    std::unique_ptr<World> world;
    std::string dataDir;
    // Why the session did not start (no world): another program holds the profile.
    std::string failure;

    bool started() const { return world != nullptr; }
};

// Starts a session on "firstScene". When that is the match, a fresh profile first gets the
// first-start values, which the menu's first visit would otherwise have written. `beforeFirstScene` runs on
// the ready world just before the first scene loads. When another program holds the profile nothing is opened
// or written and `failure` says so.
GameSession createSession(const SessionOptions& options, const std::string& firstScene,
                          const std::function<void(World&)>& beforeFirstScene = {});

}  // namespace hr
