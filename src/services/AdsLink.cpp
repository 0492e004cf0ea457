/*
 * Finds the ads object by name at each call, so no pointer to it is held between calls; a missing
 * object or controller component yields false.
 */
#include "services/AdsLink.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr::ads {

bool sendToAds(World& world, std::string_view message, const MessageArg& arg) {
    ObjectRef ads = world.find(names::kAds);
    if (!ads) return false;
    ads->sendMessage(message, arg);
    return true;
}

bool rewardVideoReady(World& world) {
    ObjectRef ads = world.find(names::kAds);
    if (!ads) return false;
    auto* source = ads->get<RewardedVideoSource>();
    return source && source->rewardReady();
}

}  // namespace hr::ads
