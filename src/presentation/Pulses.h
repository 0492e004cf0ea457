#pragma once
// The pulsing scalers: the object's x and y scale swing linearly between just below its base (its
// local x scale at start) and just above `scale` times the base, with z held at 1. The first frame
// shrinks.
//   ButtonZ        unscaled time: pulses on while the game is paused.
//   ButtonZfix     scaled time: stands still while the game is paused.
//   ScaleZfromZero unscaled time: appears from nothing, grows to the peak and settles at
//                  `startSpeed`, then pulses at `zoomSpeed` (0 leaves it still, just below its base).
// A 0 `scale` means 1.2, a 0 `speed` / `startSpeed` means 0.3 scale units per second.
#include "platform/core/Component.h"

namespace hr {

// The swing the three share.
struct PulseSwing {
    float sc = 0;       // the current factor, applied to x and y
    float startSc = 0;  // the base
    int step = 1;       // 1 shrinking, 0 growing

    // Moves by dt * speed and applies the factor; returns true when a shrink phase just ended.
    bool advance(GameObject& object, float dt, float speed, float peak);
};

// The steady pulse of ButtonZ and ButtonZfix; they differ only in the clock they run on.
class SteadyPulse : public Component {
public:
    float scale = 0;
    float speed = 0;

    void Start() override;

protected:
    void advance(float dt);

private:
    PulseSwing swing_;
};

class ButtonZ : public Behaviour<ButtonZ, SteadyPulse> {
public:
    void Update() override;
};

class ButtonZfix : public Behaviour<ButtonZfix, SteadyPulse> {
public:
    void Update() override;
};

class ScaleZfromZero : public Behaviour<ScaleZfromZero> {
public:
    float scale = 0;
    float zoomSpeed = 0;   // from the second completed shrink on
    float startSpeed = 0;  // the appearance

    void Start() override;
    void Update() override;

private:
    PulseSwing swing_;
    float speed_ = 0;
    int trig_ = 0;  // shrink phases ended so far
};

}  // namespace hr
