#pragma once
// A small gauge bar that eases its length (local x scale) toward a target over 3 s.
#include <cstdint>

#include "platform/core/Component.h"

namespace hr {

class Shkala : public Behaviour<Shkala> {
public:
    static constexpr float kEaseSeconds = 3.0f;
    static constexpr float kEaseRate = 10.0f;  // fraction of the gap closed per second, before limiting

    float fixS = 1;   // target length
    float timer = 0;  // s since the target was set

    void Update() override;
    // The target length becomes s / 100 and the easing starts again.
    void SetScore(int32_t s);
};

}  // namespace hr
