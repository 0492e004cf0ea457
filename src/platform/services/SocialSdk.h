#pragma once
// The social SDK: initialised once at start-up, after which the game reports that the application
// was activated. Called from the main thread only, and its callbacks arrive on the main thread.
#include <functional>

namespace hr {

class SocialSdk {
public:
    // Runs when initialisation has finished, successfully or not: ask isInitialized() inside.
    using InitCallback = std::function<void()>;
    // Runs when the SDK covers the game with its own screens (false) and gives it back (true).
    using HideGameCallback = std::function<void(bool gameShown)>;

    virtual ~SocialSdk() = default;

    virtual bool isInitialized() const = 0;
    virtual void initialize(InitCallback onComplete, HideGameCallback onHideGame) = 0;
    // The SDK's report that the application was activated.
    virtual void activateApp() = 0;
};

}  // namespace hr
