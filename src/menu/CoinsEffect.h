#pragma once
// One coin of a gold effect: waits 0 to 0.5 s, then flies for 1.5 s toward the gold icon named
// `targetName`, covering min(1, 4 × frame time) of the remaining way each frame, and removes itself.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class CoinsEffect : public Behaviour<CoinsEffect> {
public:
    static constexpr float kScatter = 0.09f;      // world units along the coin's own x and y
    static constexpr float kLongestWait = 0.5f;   // s
    static constexpr float kFlight = 1.5f;        // s
    static constexpr float kApproachRate = 4.0f;  // 1/s

    std::string targetName;
    ObjectRef mainGoldIco;
    float timer = 0;  // waiting time left; counts the flight below 0

    void Start() override;
    void Update() override;
};

}  // namespace hr
