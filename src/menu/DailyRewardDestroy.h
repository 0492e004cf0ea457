#pragma once
// On the daily-gift button: when created on the day of the month the gift was last taken
// ("giftDay"), it removes its object, so no gift is offered again that day.
#include "platform/core/Component.h"

namespace hr {

class DailyRewardDestroy : public Behaviour<DailyRewardDestroy> {
public:
    void Start() override;
};

}  // namespace hr
