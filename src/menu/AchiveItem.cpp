/*
 * Decides in Start which state an achievement button is in, and pays its reward on request. Both
 * paths ask the profile store through unlocked and claimed instead of keeping a copy, and both end
 * in CheckAchi once the reward is taken. Start must run first, since it reads the number that
 * every lookup uses.
 */
#include "menu/AchiveItem.h"

#include <string>

#include "menu/MenuNames.h"
#include "menu/MenuProfile.h"
#include "menu/MenuTables.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Visuals.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {
namespace {
constexpr Color kClaimedPlate{0, 1, 0, 1};
constexpr Vec3 kShown{0, 0, 0};
constexpr Vec3 kHidden{0, 999, 0};
}  // namespace

bool AchiveItem::unlocked() const {
    return world().store().getInt(profile::kMaxPet) >= menu::achievementThreshold(num);
}

bool AchiveItem::claimed() const { return world().store().getInt(profile::achiKey(num)) == profile::kMarked; }

void AchiveItem::Start() {
    World& w = world();
    GameObject& button = gameObject();
    const std::string& name = button.name();
    // "b_ach3" gives '3' - '0' = 3; a name too short to have that character gives 0.
    num = name.size() > menu::kNumberPosition ? name[menu::kNumberPosition] - '0' : 0;
    if (GameObject* plate = button.parentObject()) lockA = plate->findChild(menu::lockName(num));
    if (!unlocked()) return;
    w.destroy(lockA);
    if (claimed()) {
        CheckAchi();
    } else if (GameObject* informer = w.find(menu::kAchievementInformer).get()) {
        informer->setLocalPosition(kShown);
    }
}

void AchiveItem::SetAchiveActive() {
    World& w = world();
    if (!unlocked() || claimed()) return;
    const int32_t reward = menu::achievementReward(num);
    const bool kept = menu::writeTogether(w.store(), [&](KeyValueStore& s) {
        s.setInt(profile::achiKey(num), profile::kMarked);
        // Sent inside the batch so that the gold is written along with the flag.
        if (GameObject* gui = w.find(names::kGui).get()) gui->sendMessage(messages::kSetGold, int(reward));
    });
    // If the write was not kept, the button stays and the reward can be claimed again.
    if (!kept) return;
    if (GameObject* informer = w.find(menu::kAchievementInformer).get()) informer->setLocalPosition(kHidden);
    CheckAchi();
}

void AchiveItem::CheckAchi() {
    GameObject& button = gameObject();
    if (GameObject* plate = button.parentObject()) presentation::tint(plate->ref(), kClaimedPlate);
    world().destroy(button.ref());
}

}  // namespace hr
