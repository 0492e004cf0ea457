#pragma once
// An achievement button ("b_ach1" to "b_ach9"; its number is the character at position 5 of its
// name), under a plate with a sprite and beside its lock "b_a" + number. When created it unlocks
// (removes the lock, shows "i_ach") once the best crowd "maxPet" reaches the threshold, or shows
// itself claimed (green plate, no button) when "achi" + number is 1. "SetAchiveActive" claims it:
// only an unlocked, unclaimed achievement pays, and its flag and its gold are written together.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class AchiveItem : public Behaviour<AchiveItem> {
public:
    ObjectRef lockA;  // the lock object of this achievement
    int num = 0;      // 1 to 9

    void Start() override;
    void SetAchiveActive();
    // Marks the item as claimed: the plate turns green and the button is removed.
    void CheckAchi();

    static void messages(MessageTable<AchiveItem>& t) {
        t.on("SetAchiveActive", &AchiveItem::SetAchiveActive);
    }

private:
    bool unlocked() const;
    bool claimed() const;
};

}  // namespace hr
