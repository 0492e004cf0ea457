/*
 * Holds completions in a countdown queue that pump() drains, so initialize() never calls back
 * directly, and activateApp() counts only after a pump has marked success.
 */
#include "backends/local/LocalSocialSdk.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace hr {

void LocalSocialSdk::initialize(InitCallback onComplete, HideGameCallback onHideGame) {
    onHideGame_ = std::move(onHideGame);
    pending_.push_back({std::max(1, options_.framesToInitialize), std::move(onComplete)});
}

void LocalSocialSdk::activateApp() {
    if (!initialized_) {
        log::error("SOCIAL: activateApp before initialisation; ignored");
        return;
    }
    ++activations_;
    log::debug("SOCIAL: application activated (" + std::to_string(activations_) + ")");
}

void LocalSocialSdk::pump() {
    // Callbacks may start another initialisation; collect the due ones before running any.
    std::vector<InitCallback> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A count of 2 drops to 1 on the first pump and waits, then reaches 0 on the second and
        // falls due.
        if (--it->framesLeft > 0) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->onComplete));
        it = pending_.erase(it);
    }
    if (due.empty()) return;
    // Set before the callbacks run, so one of them can call activateApp() at once; on failure they
    // still run, with the flag unchanged.
    if (options_.initSucceeds) initialized_ = true;
    for (InitCallback& callback : due)
        if (callback) callback();
}

}  // namespace hr
