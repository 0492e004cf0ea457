/*
 * Turns a press in the lower screen area, or the key axes, into a stick offset. Each Update
 * settles the base point, sends it through map with the real finger or one made up from the keys,
 * then moves both objects and publishes the axes.
 */
#include "platform/core/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

Joystick::Mapping Joystick::map(Vec2 basePos, Vec2 finger, float radius) {
    Vec2 offset = finger - basePos;
    float len = offset.length();
    if (radius <= 0) return {basePos, {}};
    // A finger 180 pixels right with radius 90 is scaled by 0.5, so the axis stops at 1.
    if (len > radius) offset = offset * (radius / len);
    return {basePos + offset, {offset.x / radius, offset.y / radius}};
}

void Joystick::Start() {
    Vec2 size = world().input().screenSize();
    basePos_ = {size.x * restPosition.x, size.y * restPosition.y};
    place(basePos_, basePos_);
}

void Joystick::place(Vec2 basePos, Vec2 stickPos) {
    if (GameObject* b = base.get()) {
        Vec3 p = b->position();
        b->setPosition({basePos.x, basePos.y, p.z});
    }
    if (GameObject* s = stick.get()) {
        Vec3 p = s->position();
        s->setPosition({stickPos.x, stickPos.y, p.z});
    }
}

void Joystick::Update() {
    Input& in = world().input();
    Vec2 size = in.screenSize();
    Vec2 finger = in.pointerPosition();
    // Only the press itself is tested against the area, so a drag may leave it and keep steering.
    if (in.pointerDown() && finger.y <= size.y * activeAreaTop) {
        touching_ = true;
        basePos_ = finger;
    }
    if (!in.pointerHeld()) touching_ = false;

    Mapping m{basePos_, {}};
    if (touching_) {
        m = map(basePos_, finger, radius);
    } else {
        Vec2 keys{in.axis("KeyHorizontal"), in.axis("KeyVertical")};
        // Both keys at 1 clamp to about 0.71 per axis.
        if (keys.x != 0 || keys.y != 0) m = map(basePos_, basePos_ + keys * radius, radius);
    }
    place(basePos_, m.stick);
    in.setAxis("Horizontal", m.axes.x);
    in.setAxis("Vertical", m.axes.y);
}

}  // namespace hr
