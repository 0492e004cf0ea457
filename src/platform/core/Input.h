#pragma once
// Input as the game sees it: the primary pointer (went down this frame, held, screen position in
// pixels with the origin at the bottom left) and named virtual axes ("Horizontal", "Vertical").
// Backends write it before each frame; the game only reads.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace hr {

class Input {
public:
    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    float axis(std::string_view name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }

    // Backend side. `held` true while the pointer is pressed; down/up edges are derived.
    void setPointer(bool held, Vec2 position) {
        pointerDown_ = held && !pointerHeld_;
        pointerUp_ = !held && pointerHeld_;
        pointerHeld_ = held;
        pointerPosition_ = position;
    }
    void setAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }

    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

private:
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    Vec2 pointerPosition_;
    Vec2 screenSize_{540, 960};
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace hr
