#pragma once
// The spinners, both on scaled time (they stop while the game is paused).
//   Rotate   turns about the object's own axes by `RotVector3` degrees per second.
//   Rotate2  turns about the world's vertical axis at 100 degrees per second, keeping the x and z
//            tilt the object had when it started.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

class Rotate : public Behaviour<Rotate> {
public:
    Vec3 RotVector3;  // degrees per second about own x, y, z

    void Update() override;
};

class Rotate2 : public Behaviour<Rotate2> {
public:
    void Start() override;
    void Update() override;

private:
    Vec3 angle_;  // world Euler angles; y advances
};

}  // namespace hr
