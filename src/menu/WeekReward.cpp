/*
 * Compares the button's name with that of the due day once, at Start, and sets tint, pulse and tag
 * from the result. The day number serves only to tell claimed days from coming ones.
 */
#include "menu/WeekReward.h"

#include <string>

#include "menu/MenuNames.h"
#include "menu/MenuProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Pulses.h"
#include "presentation/Visuals.h"
#include "state/SceneNames.h"

namespace hr {
namespace {
constexpr Color kDue{0, 1, 0, 1};
constexpr Color kNotDue{1, 1, 1, 0.3f};
constexpr Color kClaimed{0, 0, 0, 0.3f};
}  // namespace

int WeekReward::dayNumber() const {
    const std::string& name = gameObject().name();
    if (name.size() <= menu::kNumberPosition) return 0;
    const char digit = name[menu::kNumberPosition];
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

void WeekReward::Start() {
    GameObject& button = gameObject();
    const int due = menu::storedWeekDay(world().store());
    if (button.name() == menu::dayButton(due)) {
        presentation::tint(button.ref(), kDue);
        button.add<ButtonZfix>();
        return;
    }
    presentation::tint(button.ref(), kNotDue);
    // With day 4 due, days 1 to 3 go dark while 5 to 7 keep the faded tint.
    if (dayNumber() < due) presentation::tint(button.ref(), kClaimed);
    button.setTag(std::string(tags::kUntagged));
}

}  // namespace hr
