#pragma once
// A button of the weekly calendar ("b_day1" to "b_day7"; its number is the character at position 5
// of its name). When created it reads "weekDay": the day that is due turns green and pulses and
// stays clickable; every other day fades, the days already claimed in this cycle go dark, and
// none of them takes clicks. A "weekDay" outside 1 to 7 reads as 1.
#include "platform/core/Component.h"

namespace hr {

class WeekReward : public Behaviour<WeekReward> {
public:
    void Start() override;
    // The day number of the button's name; 0 for a name that carries none.
    int dayNumber() const;
};

}  // namespace hr
