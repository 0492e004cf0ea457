#include "sim/Autopilot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "arena/Controll.h"
#include "match/Farmer.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "scenes/GameScene.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr Vec2 kTouchPoint{0.5f, 0.22f};                  // fractions of the screen: where the thumb rests
constexpr float kDragReach = 0.9f;                        // of the joystick radius
constexpr float kBedReached = 3.0f;                       // units
constexpr std::string_view kDeclineButton = "b_nocrowd";  // the half-time offer's "no thanks"

Vec3 flat(const Vec3& v) { return Vec3{v.x, 0, v.z}; }

// The nearest of `candidates` within `radius` of `from`, and its distance.
struct Nearest {
    Vec3 position;
    float distance = std::numeric_limits<float>::max();
    bool found() const { return distance < std::numeric_limits<float>::max(); }
    void offer(const Vec3& from, const Vec3& p, float radius) {
        float d = distance3(from, p);
        if (d < radius && d < distance) {
            distance = d;
            position = p;
        }
    }
    static float distance3(const Vec3& a, const Vec3& b) { return hr::distance(flat(a), flat(b)); }
};

}  // namespace

void Autopilot::drive(uint64_t frame, Input& input) {
    const Vec2 screen = input.screenSize();
    const Vec2 rest{screen.x * kTouchPoint.x, screen.y * kTouchPoint.y};
    if (!world_.find(names::kHero)) {
        input.setPointer(false, rest);
        return;
    }
    if (frame == kTapFrame) {
        input.setPointer(true, rest);
        regrip_ = 2;
        return;
    }
    // A paused match waits for taps. Like a player, the thumb first reads what the screen shows
    // (the pause notice, then the offer once it appears), then taps: lift for a frame and put it
    // down again, on the half-time "no thanks" button once it shows.
    if (world_.time().timeScale == 0) {
        bool offerShown = world_.find(kDeclineButton).alive();
        if (offerShown != offerWasShown_) readFrames_ = 0;
        offerWasShown_ = offerShown;
        regrip_ = 2;
        if (readFrames_ < kReadFrames) {
            ++readFrames_;
            input.setPointer(false, rest);
            return;
        }
        input.setPointer(!input.pointerHeld(), pauseTapPoint(rest));
        return;
    }
    readFrames_ = 0;
    offerWasShown_ = false;
    // After a tap the thumb lifts and lands again where it rests, so the joystick's base is there.
    if (regrip_ > 0) {
        input.setPointer(regrip_ == 1, rest);
        --regrip_;
        sinceDecision_ = kDecisionFrames;
        return;
    }
    if (++sinceDecision_ >= kDecisionFrames) {
        heading_ = chooseHeading();
        sinceDecision_ = 0;
    }
    const float reach = gamescene::kJoystickRadius * kDragReach;
    // Screen right is world +x and screen up is world +z.
    input.setPointer(true, rest + Vec2{heading_.x * reach, heading_.z * reach});
}

Vec2 Autopilot::pauseTapPoint(Vec2 rest) const {
    GameObject* button = world_.find(kDeclineButton).get();
    Camera* camera = world_.render().mainCamera();
    if (!button || !camera) return rest;
    const Vec3 p = camera->worldToScreenPoint(button->position());
    return {p.x, p.y};
}

void Autopilot::afterFrame(uint64_t frame) {
    if (frame != kTapFrame + 1) return;
    // The match flow starts the hero on the player's first tap; until it does so by itself, the
    // simulator starts the hero once the tap is over.
    if (GameObject* hero = world_.find(names::kHero).get())
        if (auto* c = hero->get<Controll>(); c && !c->StartedGame) c->StartedGame = true;
}

Vec3 Autopilot::chooseHeading() {
    GameObject* heroObj = world_.find(names::kHero).get();
    if (!heroObj) return {};
    auto* hero = heroObj->get<Controll>();
    if (!hero) return {};
    const Vec3 p = heroObj->position();

    Vec3 flee;
    float nearestThreat = std::numeric_limits<float>::max();
    std::vector<Vec3> threats;
    Nearest prey, food;
    for (const ObjectRef& ref : world_.findAllWithTag(tags::kMainMinion)) {
        GameObject* o = ref.get();
        auto* rival = o ? o->get<Controll>() : nullptr;
        if (!rival || o == heroObj) continue;
        Vec3 away = flat(p - o->position());
        float d = away.length();
        if (rival->countPet > hero->countPet) {
            threats.push_back(o->position());
            // Only a bigger leader running at the hero is a danger; one running elsewhere is not.
            const bool coming = d > 1e-3f && dot(flat(o->forward()).normalized(), away / d) > kComingCosine;
            if (d < kPanicRadius || (d < kDangerRadius && coming)) {
                flee += away / (d * d);
                nearestThreat = std::min(nearestThreat, d);
            }
        }
        if (rival->countPet < hero->countPet && rival->iShield < 0) prey.offer(p, o->position(), kHuntRadius);
    }
    // Farmers catch any crowd: always a danger, and coming at the hero once they have seen it.
    if (!farmersFound_) findFarmers();
    for (const ObjectRef& ref : farmers_) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        threats.push_back(o->position());
        Vec3 away = flat(p - o->position());
        float d = away.length();
        if (d < kDangerRadius && d > 1e-3f) {
            flee += away / (d * d);
            nearestThreat = std::min(nearestThreat, d);
        }
    }
    // Rival pets are food, unless they run right beside a bigger leader or a farmer.
    auto guarded = [&](const Vec3& q) {
        for (const Vec3& t : threats)
            if (Nearest::distance3(q, t) < kGuardRadius) return true;
        return false;
    };
    for (const ObjectRef& ref : world_.findAllWithTag(tags::kMinion)) {
        GameObject* o = ref.get();
        if (o && o->layer() != layers::kHeroPets && !guarded(o->position()))
            food.offer(p, o->position(), kFoodRadius);
    }
    for (const ObjectRef& ref : world_.findAllWithTag(tags::kFood))
        if (GameObject* o = ref.get(); o && !guarded(o->position()))
            food.offer(p, o->position(), kFoodRadius);

    Vec3 goal;
    if (prey.found())
        goal = flat(prey.position - p);
    else if (food.found())
        goal = flat(food.position - p);
    else
        goal = towardBed(p);
    Vec3 dir = goal.normalized();
    // A danger close by comes first: run, keeping the goal only if it lies away from the danger.
    // One further off just bends the way.
    if (nearestThreat < kPanicRadius) {
        const Vec3 away = flee.normalized();
        dir = dot(dir, away) > 0 ? away + dir * 0.5f : away;
    } else if (flee.lengthSquared() > 0) {
        dir += flee.normalized() * 1.5f;
    }
    return awayFromFence(p, dir.normalized()).normalized();
}

void Autopilot::findFarmers() {
    farmersFound_ = true;
    world_.forEachObject([&](GameObject& o) {
        if (o.get<Farmer>()) farmers_.push_back(o.ref());
    });
}

Vec3 Autopilot::towardBed(const Vec3& from) {
    for (int tries = 0; tries < names::kBedPlaceCount; ++tries) {
        GameObject* bed = world_.find(names::bedPlace(bed_)).get();
        if (bed && Nearest::distance3(from, bed->position()) > kBedReached)
            return flat(bed->position() - from);
        // Beds in a fixed, scattered order: 7 is coprime with 24, so every bed comes up.
        bed_ = (bed_ + 7) % names::kBedPlaceCount;
    }
    return flat(-from);
}

Vec3 Autopilot::awayFromFence(const Vec3& from, Vec3 dir) const {
    const float limit = gamescene::kFieldHalf - kFenceMargin;
    if (from.x > limit && dir.x > 0) dir.x = -0.5f;
    if (from.x < -limit && dir.x < 0) dir.x = 0.5f;
    if (from.z > limit && dir.z > 0) dir.z = -0.5f;
    if (from.z < -limit && dir.z < 0) dir.z = 0.5f;
    return dir.lengthSquared() > 0 ? dir : flat(-from);
}

}  // namespace hr
