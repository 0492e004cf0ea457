#pragma once
// The local social SDK: no network, but the same shape as a real one. Initialisation finishes on
// a later frame: initialize() queues the completion and pump() delivers it, on the main thread
// that calls pump() once per frame (the app registers pump() in Services::framePumps).
// Activations are counted, so the game's start-up can be checked.
#include <vector>

#include "platform/services/SocialSdk.h"

namespace hr {

class LocalSocialSdk final : public SocialSdk {
public:
    struct Options {
        bool initSucceeds = true;
        int framesToInitialize = 1;  // pumps before the completion arrives (at least 1)
    };

    LocalSocialSdk() : LocalSocialSdk(Options{}) {}
    explicit LocalSocialSdk(Options options) : options_(options) {}

    bool isInitialized() const override { return initialized_; }
    void initialize(InitCallback onComplete, HideGameCallback onHideGame) override;
    // Counted only once the SDK is initialised; earlier calls are refused with an error line.
    void activateApp() override;

    // Main thread, once per frame: finishes initialisations that are due and runs their callbacks.
    void pump();

    int activationCount() const { return activations_; }
    bool initializing() const { return !pending_.empty(); }

private:
    struct Pending {
        int framesLeft;
        InitCallback onComplete;
    };

    Options options_;
    bool initialized_ = false;
    int activations_ = 0;
    std::vector<Pending> pending_;
    HideGameCallback onHideGame_;
};

}  // namespace hr
