#pragma once
// The match scene's on-screen parts: the HUD (clock, ranking board with its crown, tutorial), the
// screen parent "GUI" with the extra-time backdrop, and the templates of the half-time,
// extra-time and end screens that the match controller spawns. Everything on screen hangs in
// front of the main camera on the UI layer and is drawn by an overlay camera over the field.
#include <vector>

#include "platform/core/ObjectRef.h"

namespace hr {

class World;

struct MatchFlowParts {
    ObjectRef camera;                       // the main camera; none: the object "Main Camera"
    std::vector<ObjectRef> leaders;         // ranking order of rows: "Hero" first, then the 9 bot leaders
    std::vector<ObjectRef> boostTemplates;  // the boost pick-ups dropped on the field
};

// Builds the HUD and the screens and sets the match controller up on "_MainSystem" (adding
// MainSystem there when it is missing). Call inside the "game" scene build, once the camera,
// the leaders and "_MainSystem" exist.
void addMatchFlow(World& world, const MatchFlowParts& parts);

}  // namespace hr
