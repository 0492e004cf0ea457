/*
 * Schedules the removal once, at creation, so no per-frame countdown is needed.
 */
#include "match/DestroyAfterTime.h"

#include "platform/core/GameObject.h"

namespace hr {

void DestroyAfterTime::Awake() { gameObject().destroy(seconds); }

}  // namespace hr
