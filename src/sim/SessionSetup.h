#pragma once
// The part of a session every program shares, the desktop ones and the browser page alike: a world
// on the run's seed with the program's services in their places and their frame pumps running, the
// scenes registered and the first scene loaded. Each program makes its own services (a profile on
// disk or in the page's database, a file sink or the console for analytics, curl or fetch()) and
// keeps them alive longer than the world.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/local/LocalAdNetwork.h"
#include "backends/local/LocalSocialSdk.h"
#include "platform/core/World.h"

namespace hr {

struct SessionServices {
    KeyValueStore* store = nullptr;     // the profile; never null
    AnalyticsSdk* analytics = nullptr;  // null: events go nowhere
    LocalSocialSdk* social = nullptr;
    Device* device = nullptr;
    LocalAdNetwork* ads = nullptr;
    HttpClient* http = nullptr;  // null: the session sends nothing
    Browser* browser = nullptr;
    // The program's own services that hand results back between frames (the HTTP client, an
    // analytics SDK), run each frame after the social network's and the ads network's pumps.
    std::vector<std::function<void()>> pumps;
};

// A world on `seed` playing on `services`, on "firstScene". When that is the match, a fresh profile
// first gets the first-start values, which the menu's first visit would otherwise have written.
// `beforeFirstScene` runs on the ready world just before the first scene loads.
std::unique_ptr<World> startSessionWorld(uint64_t seed, const SessionServices& services,
                                         const std::string& firstScene,
                                         const std::function<void(World&)>& beforeFirstScene = {});

}  // namespace hr
