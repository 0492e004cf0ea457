#include "match/ButtonsAfterLevel.h"

#include <string>

#include "match/MatchLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr {

void ButtonsAfterLevel::Update() {
    World& w = world();
    if (!w.input().pointerHeld()) return;
    ObjectRef button = match::buttonUnderPointer(w);
    if (!button) return;
    const std::string& name = button->name();
    if (name == match::kGetItButton) {
        match::sendToAds(w, messages::kShowRewarded, match::kVideoExtraTime);
    } else if (name == match::kMenuButton) {
        w.time().timeScale = 1;
        match::sendToAds(w, messages::kShowInterstitial, std::string(messages::kReasonToMainMenu));
        w.loadScene(names::kSceneMenu);
    } else if (name == match::kDoubleGoldButton) {
        w.time().timeScale = 1;
        match::sendToAds(w, messages::kShowRewarded, match::kVideoDoubleGold);
    }
}

}  // namespace hr
