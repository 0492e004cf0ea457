#pragma once
// A farmer, the field's hazard. It stands still until it comes into view; then it turns toward the
// player's leader and walks at it, catching every pet and leader it bumps into (shields do not
// help). A caught pet is lost to its crowd; a caught leader is removed, and catching the player's
// ends the match. Out of view it keeps chasing for 5 s, then gives up and goes back to its start.
//
// Needs a visible mesh on its own object (its visibility drives it), a collider with a body that
// reports contacts, and a sound.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class Farmer final : public Behaviour<Farmer> {
public:
    float timer = -1;         // chase time left: -1 at creation, 9999 while in view, 5 on leaving view
    ObjectRef Hero;           // the player's leader
    Vec3 startPos;            // where it goes back to when it gives up
    float speedRotate = 0;    // scene: turning speed factor; 0 means 8 (80 degrees per second)
    bool notTurnAtk = false;  // scene: on coming into view, neither snap to face the hero nor shout
    bool noActive = false;    // out of view, counting down its last 5 s

    static constexpr float kWalkSpeed = 1.3f;  // units per second along its facing
    static constexpr float kDefaultTurn = 8.0f;
    static constexpr float kDegreesPerTurnUnit = 10.0f;
    static constexpr float kInView = 9999.0f;
    static constexpr float kGiveUpSeconds = 5.0f;
    static constexpr Vec3 kEffectOffset{0, 0.5f, 0};
    static constexpr int kCatchEffect = 1;

    void Awake() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Walking toward the hero (in view, or in its last 5 s out of view); idle otherwise.
    bool walking() const { return walking_; }

private:
    void turnTowardHero(GameObject& hero, float dt);
    void catchPet(GameObject& pet);
    void catchLeader(GameObject& leader);
    void endMatch();
    void showCatchEffect(const Vec3& at);

    // The per-frame walk is switched by this flag, not by disabling the component: a disabled
    // component would hear neither that it came into view nor that something bumped into it.
    bool walking_ = false;
};

}  // namespace hr
