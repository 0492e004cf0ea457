#pragma once
// Frame time of the running world. deltaTime is scaled by timeScale (0 pauses the game);
// unscaledDeltaTime is the real frame time. Inside FixedUpdate, deltaTime is the fixed step.
#include <cstdint>

namespace hr {

struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's time, real or scaled
    double time = 0;                       // scaled seconds since the world started
    double unscaledTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace hr
