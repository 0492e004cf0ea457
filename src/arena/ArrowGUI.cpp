/*
 * Colours a bot's crowd and turns that bot's on-screen arrow. Start hangs the arrow's parent on
 * the camera and the metka pointer on the hero, then sends the picked colour to the bot. Update
 * aims the pointer at the bot, copies its heading into the sprite's roll, and removes both trees
 * when the bot is gone.
 */
#include "arena/ArrowGUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "presentation/Visuals.h"
#include "state/SceneNames.h"

namespace hr {
namespace {
constexpr float kStartDelay = 2.2f;
constexpr float kHideDistance = 6.5f;
constexpr Vec3 kHidden{0, 999, 0};
constexpr float kArrowAlpha = 0.82f;
constexpr float kCrowdAlpha = 0.7f;
}  // namespace

void ArrowGUI::Start() {
    World& w = world();
    // The random start spreads the moment at which hiding can begin: from 1.08 s (2.2 - 1.12) to
    // 3.19 s (2.2 + 0.99) after this.
    timer = w.random().range(-0.99f, 1.12f);
    Hero = w.find(names::kHero);
    metka->setPosition(Hero->position());
    metka->setParent(Hero, true);
    // The marker rides with the camera.
    ObjectRef root = gameObject().parent();
    if (Camera* cam = w.render().mainCamera()) {
        GameObject& camObj = cam->gameObject();
        root->setPosition(camObj.position());
        root->setParent(camObj.ref(), true);
        root->setLocalRotation(Quat::identity());
    }
    const float r = w.random().range(0.01f, 0.79f);
    const float g = w.random().range(0.01f, 0.79f);
    const float b = w.random().range(0.01f, 0.79f);
    presentation::tint(sprite, {r, g, b, kArrowAlpha});
    Bot->sendMessage(messages::kSetColorPets, Color{r, g, b, kCrowdAlpha});
}

void ArrowGUI::Update() {
    GameObject* bot = Bot.get();
    if (!bot) {
        // The marker follows its bot out, also after the hero is gone; the pointer sits on the
        // hero, outside the marker's own tree, so it goes separately.
        world().destroy(gameObject().parent());
        world().destroy(metka);
        return;
    }
    GameObject* pointer = metka.get();
    if (!pointer) return;
    ObjectRef root = gameObject().parent();
    pointer->lookAt(bot->position());
    const float heading = pointer->eulerAngles().y;
    // Yaw seen from above becomes roll on the screen with its sign flipped: a heading of 90 gives
    // a roll of -90, which turns the image clockwise.
    sprite->setLocalRotation(Quat::euler(0, 0, -heading));
    timer += world().deltaTime();
    GameObject* hero = Hero.get();
    if (timer > kStartDelay && hero) {
        const bool close = distance(hero->position(), bot->position()) < kHideDistance;
        root->setLocalPosition(close ? kHidden : Vec3::zero());
    }
}

}  // namespace hr
