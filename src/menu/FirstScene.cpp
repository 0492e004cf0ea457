/*
 * Picks the wait in Awake from the stored first-start flag and counts it down in Update.
 */
#include "menu/FirstScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/AnalyticsLogger.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {

void FirstScene::Awake() {
    AnalyticsLogger::Instance().ReportEvent("firstScene");
    timer = world().store().getInt(profile::kFirstStart) != 0 ? kLaterLaunchWait : kFirstLaunchWait;
}

void FirstScene::Update() {
    timer -= world().deltaTime();
    if (timer < 0) {
        world().loadScene(names::kSceneMenu);
        // Without this reset, a further frame here would request the scene again.
        timer = kLoadRequested;
    }
}

}  // namespace hr
