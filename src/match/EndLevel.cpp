/*
 * Decides once, at start, whether the player's ranking row stays.
 */
#include "match/EndLevel.h"

#include "match/MatchNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr {

void EndLevel::Start() {
    World& w = world();
    ObjectRef row = w.find(match::kHeroRow);
    // The height is read only with the hero in play; exactly 1.5 already removes the row.
    if (!match::heroInPlay(w) || row->localPosition().y >= kHiddenRowHeight) w.destroy(row);
}

}  // namespace hr
