/*
 * Keeps one owner, the mouse or a single finger id; press() sets held_ and tapPending_ together,
 * and takeHeld() reports either but clears just the second.
 */
#include "backends/sdl/PrimaryPointer.h"

namespace hr {

void PrimaryPointer::press(Vec2 p) {
    held_ = true;
    tapPending_ = true;
    position_ = p;
}

void PrimaryPointer::mouseButton(bool down, Vec2 p, bool synthesized) {
    if (synthesized || owner_ == Owner::Finger) return;
    if (down) {
        owner_ = Owner::Mouse;
        press(p);
    } else if (owner_ == Owner::Mouse) {
        owner_ = Owner::None;
        held_ = false;
        position_ = p;
    }
}

void PrimaryPointer::mouseMove(Vec2 p, bool synthesized) {
    if (synthesized || owner_ == Owner::Finger) return;
    position_ = p;
}

void PrimaryPointer::fingerDown(int64_t finger, Vec2 p) {
    if (owner_ != Owner::None) return;  // a second finger does not steal the pointer
    owner_ = Owner::Finger;
    finger_ = finger;
    press(p);
}

void PrimaryPointer::fingerMove(int64_t finger, Vec2 p) {
    if (owner_ == Owner::Finger && finger_ == finger) position_ = p;
}

void PrimaryPointer::fingerUp(int64_t finger, Vec2 p) {
    if (owner_ != Owner::Finger || finger_ != finger) return;
    owner_ = Owner::None;
    finger_.reset();
    held_ = false;
    position_ = p;
}

void PrimaryPointer::release() {
    owner_ = Owner::None;
    finger_.reset();
    held_ = false;
    // The pending tap goes too, or a press from before the interruption would surface in the next
    // takeHeld().
    tapPending_ = false;
}

bool PrimaryPointer::takeHeld() {
    // After a press and lift between two calls held_ is false and tapPending_ true: this call
    // returns true, the next false.
    bool held = held_ || tapPending_;
    tapPending_ = false;
    return held;
}

}  // namespace hr
