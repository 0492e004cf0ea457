#pragma once
// A food item (tagged "Food"), such as one vegetable of a bed's crop. The first pet ("Minion") or
// leader ("MainMinion") that enters its trigger eats it: the eater's crowd gets one SetScore(20),
// a "+1" pops up above the item, the main camera's sound plays and the item is removed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

class OnFood : public Behaviour<OnFood> {
public:
    static constexpr int kFoodScore = 20;
    static constexpr Vec3 kPopupOffset{0, 1.5f, 0};

    void OnTriggerEnter(Collider& other) override;

private:
    void eaten();
};

}  // namespace hr
