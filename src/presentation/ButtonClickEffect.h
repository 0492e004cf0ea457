#pragma once
// The press bounce of a clicked button: the object drops to 0.8 of its scale, grows to 1.1 of its
// starting x scale at `speed` units per second (scaled time) and settles back, then the effect
// removes itself. The x component drives it; all three components stay equal.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

class ButtonClickEffect : public Behaviour<ButtonClickEffect> {
public:
    float speed = 0;
    float start_x = 0;
    int step = 0;     // 0 growing, 1 shrinking back
    Vec3 startedPos;  // the whole local scale when the effect started
    bool go = false;

    void Start() override;
    void Update() override;

    // Puts the saved scale back and removes the effect; the click handlers call it on a running
    // effect before they add a new one.
    void StartPos();

private:
    void setUniformScale(float s);
};

}  // namespace hr
