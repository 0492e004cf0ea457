#pragma once
// Pauses the game while the app is in the background (minimised, switched away from, focus
// lost): the time scale goes to 0 and comes back to what it was. Entering twice keeps the first
// saved value; if the game itself changed the time scale meanwhile, its choice stands.
#include "platform/core/Time.h"

namespace hr {

class BackgroundPause {
public:
    // Both return whether the state changed.
    bool enter(Time& time);
    bool leave(Time& time);
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    float saved_ = 1.0f;
};

}  // namespace hr
