#pragma once
// The floating on-screen joystick. Touching the lower part of the screen places the base under the
// finger; dragging moves the stick within `radius` pixels of it. The axes "Horizontal" and
// "Vertical" are the stick's offset divided by the radius (-1 to 1), and 0 while untouched.
// Base and stick are scene objects whose x-y positions are in screen pixels, so code that reads
// the stick's offset from the two objects gets the same direction as the axes.
// Desktop players steer with the axes "KeyHorizontal" and "KeyVertical" (arrow keys, WASD), which
// push the stick as a drag would.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class Joystick : public Behaviour<Joystick> {
public:
    ObjectRef base;
    ObjectRef stick;
    float radius = 90.0f;            // pixels
    float activeAreaTop = 0.75f;     // fraction of the screen height a touch may start below
    Vec2 restPosition{0.5f, 0.16f};  // where the base rests, as fractions of the screen size

    void Start() override;
    void Update() override;

    // Pure mapping from a touch to the stick: the stick's position for a finger at `finger` with the
    // base at `basePos`, and the axes it gives.
    struct Mapping {
        Vec2 stick;
        Vec2 axes;
    };
    static Mapping map(Vec2 basePos, Vec2 finger, float radius);

    bool touched() const { return touching_; }

private:
    void place(Vec2 basePos, Vec2 stickPos);
    bool touching_ = false;
    Vec2 basePos_;
};

}  // namespace hr
