#pragma once
// `herdrush-sim --session`: one visit of the game as a player makes it, with the local ads
// network. From the first scene to the menu; there the player presses "b_play" and takes the
// crowd-bonus video if the offer opens; plays the whole match as `--match` does (taking the videos
// offered); and back in the menu watches the shop's gold video when one is offered (the first visit
// has none). The report gives the gold at each step, the crowd the match started with, the
// match's own report and what the ads network showed and paid.
#include <string>

#include "platform/core/World.h"
#include "sim/MatchRunner.h"

namespace hr {

// Plays the session on a world whose first scene ("first") is loaded, readied by
// prepareWholeMatch with `events`, and returns the report.
std::string playWholeSession(World& world, const EventTally& events);

}  // namespace hr
