/*
 * Switches a rival leader between active and dormant by its distance to the hero. Start makes the
 * marker and hands it this bot; Update waits out a delay, then calls wakeUp below 24 and goDormant
 * beyond 26, with activ remembering the state. Between the two distances nothing changes, so a bot
 * hovering near 25 does not flicker.
 */
#include "arena/Bot.h"

#include <string>

#include "arena/ArrowGUI.h"
#include "arena/Controll.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr {
namespace {
constexpr float kStartDelay = 2.3f;
constexpr float kWakeDistance = 24.0f;
constexpr float kSleepDistance = 26.0f;
}  // namespace

void Bot::Start() {
    World& w = world();
    GameObject& self = gameObject();
    Hero = w.find(names::kHero);
    timer = w.random().range(-0.74f, 1.43f);
    ObjectRef marker = w.instantiate(Arrow, self.position(), Arrow->rotation());
    for (const ObjectRef& child : marker->children())
        if (auto* arrow = child->get<ArrowGUI>()) arrow->Bot = self.ref();
}

void Bot::Update() {
    GameObject* hero = Hero.get();
    if (!hero) return;
    timer += world().deltaTime();
    if (timer <= kStartDelay) return;
    const float d = distance(gameObject().position(), hero->position());
    if (d > kSleepDistance) {
        if (activ) goDormant();
        activ = false;
    }
    if (d < kWakeDistance && !activ) wakeUp();
}

void Bot::goDormant() {
    GameObject& self = gameObject();
    if (GameObject* holder = world().find(self.name() + std::string(names::kPetHolderSuffix)).get()) {
        const std::vector<ObjectRef> pets = holder->children();
        for (const ObjectRef& pet : pets) pet->setActive(false);
    }
    // Without its leader tag the bot is no longer a target for Controll::absorbLeader, which
    // OnCollisionEnter calls for tagged leaders.
    self.setTag(std::string(tags::kUntagged));
}

void Bot::wakeUp() {
    GameObject& self = gameObject();
    self.setTag(std::string(tags::kMainMinion));
    if (auto* crowd = self.get<Controll>()) crowd->StartCreateMinion();
    activ = true;
}

}  // namespace hr
