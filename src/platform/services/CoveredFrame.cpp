#include "platform/services/CoveredFrame.h"

#include <algorithm>

#include "platform/core/World.h"

namespace hr {

bool runCoveredFrame(World& world, float realSeconds) {
    Services& services = world.services();
    if (!services.gameCovered()) return false;
    Time& time = world.time();
    // The pumps read the frame's real time; the game's clocks stay where they are.
    time.unscaledDeltaTime = std::clamp(realSeconds, 0.0f, time.maximumDeltaTime);
    time.deltaTime = 0;
    for (auto& pump : services.framePumps)
        if (pump) pump();
    return true;
}

}  // namespace hr
