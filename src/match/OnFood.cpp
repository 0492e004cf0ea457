#include "match/OnFood.h"

#include <string>

#include "arena/Controll.h"
#include "arena/Minion.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "state/SceneNames.h"

namespace hr {

void OnFood::OnTriggerEnter(Collider& other) {
    // Two eaters can enter in the same physics step; only the first one gets the item.
    if (gameObject().isBeingRemoved()) return;
    GameObject& eater = other.gameObject();
    if (eater.compareTag(tags::kMinion)) {
        // The pet scores for its leader and shows its own "+1" as well.
        if (auto* pet = eater.get<Minion>()) pet->EatFood();
        eaten();
    } else if (eater.compareTag(tags::kMainMinion)) {
        if (auto* leader = eater.get<Controll>()) leader->SetScore(kFoodScore);
        eaten();
    }
}

void OnFood::eaten() {
    World& w = world();
    GameObject& self = gameObject();
    self.destroy();
    ObjectRef popupOriginal = w.find(names::kTextCountPet);
    ObjectRef popup = w.instantiate(popupOriginal, self.position() + kPopupOffset, popupOriginal->rotation());
    popup->sendMessage(messages::kStartText, std::string("+1"));
    if (Camera* cam = w.render().mainCamera())
        if (auto* crunch = cam->gameObject().get<AudioSource>()) crunch->play();
}

}  // namespace hr
