#include "scenes/Scenes.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hr {

void registerScenes(World& world) {
    // The match scene grows with the arena; until then it holds the main camera only.
    world.registerScene("game", [](World& w) {
        GameObject& cam = w.create("Main Camera");
        cam.setTag("MainCamera");
        cam.add<Camera>();
    });
}

}  // namespace hr
