/*
 * Compares today's day of the month with the stored gift day once, in Start; a different day
 * leaves the button alone.
 */
#include "menu/DailyRewardDestroy.h"

#include "menu/MenuProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/ProfileKeys.h"

namespace hr {

void DailyRewardDestroy::Start() {
    World& w = world();
    if (menu::todayOfMonth(w) == w.store().getInt(profile::kGiftDay)) w.destroy(gameObject().ref());
}

}  // namespace hr
