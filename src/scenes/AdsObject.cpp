#include "scenes/AdsObject.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/CheckInternet.h"
#include "services/ads_go.h"
#include "state/SceneNames.h"

namespace hr {

GameObject& addAdsObject(World& world) {
    GameObject* object = nullptr;
    // The settings must be in place before the controller wakes, also outside a scene build.
    world.buildBatch([&] {
        object = &world.create(std::string(names::kAds));
        auto& controller = object->add<ads_go>();
        controller.showBanner = adsobject::kShowBanner;
        controller.delayADS = adsobject::kDelayAds;
        object->add<CheckInternet>().address = adsobject::kProbeAddress;
    });
    return *object;
}

}  // namespace hr
