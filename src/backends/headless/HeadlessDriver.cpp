/*
 * Steps a world one frame at a time: the script sets the input, the frame runs, then the counter
 * advances.
 */
#include "backends/headless/HeadlessDriver.h"

#include <cmath>

#include "platform/services/CoveredFrame.h"

namespace hr {

void HeadlessDriver::runFrame() {
    if (script_) script_(frame_, world_.input());
    if (!runCoveredFrame(world_, frameTime_)) world_.tick(frameTime_);
    ++frame_;
}

void HeadlessDriver::runFrames(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) runFrame();
}

void HeadlessDriver::runSeconds(double seconds) {
    // Rounding keeps float error from losing a frame: 1 second at 1.0f / 60.0f divides to just
    // under 60.
    auto frames = static_cast<uint64_t>(std::llround(seconds / frameTime_));
    runFrames(frames);
}

bool HeadlessDriver::runUntil(const std::function<bool()>& done, uint64_t maxFrames) {
    for (uint64_t i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        runFrame();
    }
    return done();
}

}  // namespace hr
