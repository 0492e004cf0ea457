#pragma once
// A ground decal (grass tuft, dirt patch): at creation it takes a random turn and size and lies at
// height 0.05, just above the ground, so repeated decals do not look stamped.
#include "platform/core/Component.h"

namespace hr {

class GrassDirtScale : public Behaviour<GrassDirtScale> {
public:
    static constexpr float kHeight = 0.05f;  // world units
    static constexpr float kMinScale = 0.8f;
    static constexpr float kMaxScale = 1.3f;

    void Awake() override;
};

}  // namespace hr
