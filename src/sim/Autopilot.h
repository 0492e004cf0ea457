#pragma once
// Plays the hero for the headless simulator by scripting the pointer, as a player's thumb would:
// one tap to start, then a held touch that drags the on-screen joystick. Every tenth of a second
// it picks a heading: away from bigger crowds and farmers close by, else toward a smaller leader, a rival pet
// or food, else toward a garden bed; always away from the fence when close to it. While the match
// is paused it taps, lifting and pressing on alternate frames, on the half-time offer's "no
// thanks" button once that shows, so the second half goes on without the crowd bonus.
#include <cstdint>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/World.h"

namespace hr {

class Autopilot {
public:
    explicit Autopilot(World& world) : world_(world) {}

    // HeadlessDriver input script: sets the pointer before frame `frame`.
    void drive(uint64_t frame, Input& input);
    // Call after each frame.
    void afterFrame(uint64_t frame);

    // The ground direction the autopilot steers toward now (unit length, or zero before any choice).
    Vec3 heading() const { return heading_; }

    static constexpr uint64_t kTapFrame = 0;        // pointer pressed here, released next frame
    static constexpr uint64_t kDecisionFrames = 6;  // frames between heading choices
    static constexpr int kReadFrames = 45;          // frames a paused screen is read before a tap
    static constexpr float kDangerRadius = 7.0f;    // units: bigger crowds closer than this bend the way
    static constexpr float kPanicRadius = 5.0f;     // units: closer than this running away comes first
    static constexpr float kComingCosine =
        0.7f;  // a leader heading within ~45 degrees of the hero comes at it
    static constexpr float kGuardRadius = 2.0f;  // units: pets this close to a bigger leader are left alone
    static constexpr float kHuntRadius = 20.0f;  // units: smaller leaders closer than this are chased
    static constexpr float kFoodRadius = 14.0f;  // units: rival pets and food closer than this are eaten
    static constexpr float kFenceMargin = 6.0f;  // units from the fence where it turns inward

private:
    Vec3 chooseHeading();
    Vec3 towardBed(const Vec3& from);
    Vec3 awayFromFence(const Vec3& from, Vec3 dir) const;
    Vec2 pauseTapPoint(Vec2 rest) const;
    void findFarmers();

    World& world_;
    Vec3 heading_;
    int bed_ = 0;
    int regrip_ = 0;
    int readFrames_ = 0;          // frames the current paused screen has been shown
    bool offerWasShown_ = false;  // frames left of lifting (2) and pressing again (1) after a tap
    uint64_t sinceDecision_ = 0;
    std::vector<ObjectRef> farmers_;  // found once: the scene makes them all at the start
    bool farmersFound_ = false;
};

}  // namespace hr
