#pragma once
// The outside services a world reaches through platform interfaces. The app fills these in with
// real backends; tests use in-memory ones. A missing optional service is null.
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/AdScreen.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/Browser.h"
#include "platform/services/Device.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SocialSdk.h"

namespace hr {

struct Services {
    // The saved profile. Never null while a world runs (the World supplies an in-memory store
    // when none was given).
    KeyValueStore* store = nullptr;
    AnalyticsSdk* analytics = nullptr;
    SocialSdk* social = nullptr;
    Device* device = nullptr;
    AdsSdk* ads = nullptr;
    // What the ads network shows over the game; while it covers the game no game frame runs.
    AdScreen* adScreen = nullptr;
    HttpClient* http = nullptr;
    Browser* browser = nullptr;
    // Run by the world once per frame on the main thread, before the fixed steps: backends hand
    // the results of their asynchronous work back to the game here.
    std::vector<std::function<void()>> framePumps;

    // True while a screen of the platform (a full-screen ad) covers the game.
    bool gameCovered() const { return adScreen && adScreen->coversGame(); }
};

}  // namespace hr
