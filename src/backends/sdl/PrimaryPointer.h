#pragma once
// The one pointer the game sees, fed from mouse and touch events: the first finger down owns it
// until it lifts; the left mouse button acts the same. Mouse events that SDL makes up from touches
// are ignored, or each tap would count twice. A tap that goes down and up between two frames
// still shows as held for one frame, so quick taps press buttons.
#include <cstdint>
#include <optional>

#include "platform/core/Math.h"

namespace hr {

class PrimaryPointer {
public:
    // Positions in pixels, origin at the bottom left.
    void mouseButton(bool down, Vec2 position, bool synthesizedFromTouch);
    void mouseMove(Vec2 position, bool synthesizedFromTouch);
    void fingerDown(int64_t finger, Vec2 position);
    void fingerMove(int64_t finger, Vec2 position);
    void fingerUp(int64_t finger, Vec2 position);
    // Lets go, as when the window loses focus mid-drag.
    void release();

    // The state for the coming frame; consumes a tap that already ended.
    bool takeHeld();
    Vec2 position() const { return position_; }

private:
    enum class Owner { None, Mouse, Finger };
    void press(Vec2 p);
    Owner owner_ = Owner::None;
    std::optional<int64_t> finger_;
    bool held_ = false;
    bool tapPending_ = false;
    Vec2 position_;
};

}  // namespace hr
