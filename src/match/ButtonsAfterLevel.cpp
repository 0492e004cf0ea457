/*
 * Looks up the button under a held pointer and acts on its name, through ad requests and, for the
 * menu, a scene change. No state is kept between frames, so nothing here limits a long hold to one
 * request.
 */
#include "match/ButtonsAfterLevel.h"

#include <string>

#include "match/MatchNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Buttons.h"
#include "services/AdsLink.h"
#include "state/SceneNames.h"

namespace hr {

void ButtonsAfterLevel::Update() {
    World& w = world();
    if (!w.input().pointerHeld()) return;
    ObjectRef button = presentation::buttonUnderPointer(w);
    if (!button) return;
    const std::string& name = button->name();
    if (name == match::kGetItButton) {
        ads::sendToAds(w, messages::kShowRewarded, ads::kVideoExtraTime);
    } else if (name == match::kMenuButton) {
        // Game time is back at normal speed before the menu scene is requested.
        w.time().timeScale = 1;
        ads::sendToAds(w, messages::kShowInterstitial, std::string(messages::kReasonToMainMenu));
        w.loadScene(names::kSceneMenu);
    } else if (name == match::kDoubleGoldButton) {
        w.time().timeScale = 1;
        ads::sendToAds(w, messages::kShowRewarded, ads::kVideoDoubleGold);
    }
}

}  // namespace hr
