/*
 * Zeroes the game's time scale on entry and restores it on leaving, unless it has become nonzero
 * in between.
 */
#include "backends/sdl/BackgroundPause.h"

namespace hr {

bool BackgroundPause::enter(Time& time) {
    if (paused_) return false;
    paused_ = true;
    saved_ = time.timeScale;
    time.timeScale = 0;
    return true;
}

bool BackgroundPause::leave(Time& time) {
    if (!paused_) return false;
    paused_ = false;
    if (time.timeScale == 0) time.timeScale = saved_;
    return true;
}

}  // namespace hr
