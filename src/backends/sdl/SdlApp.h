#pragma once
// The windowed game: an SDL2 window (portrait, resizable, F11 or Alt+Enter for full screen) with
// an OpenGL ES 3.0 context, the input fed to the world each frame, the renderer and the sound.
// It can also run a fixed number of frames at a fixed frame time and save the last one as a PNG.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Input.h"

namespace hr {

class World;

struct SdlAppConfig {
    int width = 540;
    int height = 960;
    std::string screenshotPath;  // non-empty: fixed 1/60 s frames, save the last one, exit
    int64_t frames = -1;         // -1: until the window closes
    bool printStats = false;
    bool sound = true;
    // Extra input for each frame (the autopilot of screenshot runs), after the devices' input.
    std::function<void(uint64_t frame, Input& input)> inputScript;
    std::function<void(uint64_t frame)> afterFrame;  // after each frame has run and been drawn
};

class SdlApp {
public:
    static constexpr int kExitNoWindow = 3;
    explicit SdlApp(SdlAppConfig config) : config_(std::move(config)) {}
    // Runs the world until the window closes (or the frames are done). Returns the exit status:
    // 0, 1 when the screenshot cannot be written, kExitNoWindow when no window or GL ES 3 context
    // can be had (after one line on stderr).
    int run(World& world);

private:
    SdlAppConfig config_;
};

}  // namespace hr
