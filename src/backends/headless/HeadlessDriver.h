#pragma once
// The headless backend: runs a world at a fixed frame time with scripted input and no window or
// sound. Tests, the simulator and benchmarks drive the game through it.
#include <cstdint>
#include <functional>

#include "platform/core/World.h"

namespace hr {

class HeadlessDriver {
public:
    // Called before each frame with the frame's number (0 first) to set pointer and axes.
    using InputScript = std::function<void(uint64_t frame, Input& input)>;

    explicit HeadlessDriver(World& world, float frameTime = 1.0f / 60.0f)
        : world_(world), frameTime_(frameTime) {}

    void setInputScript(InputScript script) { script_ = std::move(script); }
    float frameTime() const { return frameTime_; }
    uint64_t framesRun() const { return frame_; }

    void runFrame();
    void runFrames(uint64_t count);
    // Runs until `seconds` of real (unscaled) frame time have passed.
    void runSeconds(double seconds);
    // Runs frames until `done` answers true or `maxFrames` frames have run; returns whether done.
    bool runUntil(const std::function<bool()>& done, uint64_t maxFrames);

private:
    World& world_;
    float frameTime_;
    uint64_t frame_ = 0;
    InputScript script_;
};

}  // namespace hr
