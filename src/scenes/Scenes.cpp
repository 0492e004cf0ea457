#include "scenes/Scenes.h"

#include <string>

#include "platform/core/World.h"
#include "scenes/GameScene.h"
#include "state/SceneNames.h"

namespace hr {

void registerScenes(World& world) { world.registerScene(std::string(names::kSceneGame), buildGameScene); }

}  // namespace hr
