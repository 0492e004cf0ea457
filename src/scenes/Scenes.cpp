#include "scenes/Scenes.h"

#include <string>

#include "platform/core/World.h"
#include "scenes/BuiltinSprites.h"
#include "scenes/FirstScene.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "state/SceneNames.h"

namespace hr {

void registerScenes(World& world) {
    // Scenes look sprites up by name while they are built, so the images come first.
    registerBuiltinSprites();
    world.registerScene(std::string(names::kSceneFirst), buildFirstScene);
    world.registerScene(std::string(names::kSceneMenu), buildMenuScene);
    world.registerScene(std::string(names::kSceneGame), buildGameScene);
}

}  // namespace hr
