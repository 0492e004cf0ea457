/*
 * Counts t down and, once it is negative, detaches the object, parks it at (999, 999, 999) and
 * disables itself until GoActive starts a new countdown.
 */
#include "match/GoAwayCoordinate999.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

void GoAwayCoordinate999::Update() {
    t -= world().deltaTime();
    if (t >= 0) return;
    GameObject& o = gameObject();
    o.setParent({}, true);
    o.setPosition({999, 999, 999});
    setEnabled(false);
}

void GoAwayCoordinate999::GoActive(float ti) {
    t = ti;
    setEnabled(true);
}

}  // namespace hr
