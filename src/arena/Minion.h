#pragma once
// One pet of a crowd: copies its leader's heading, runs at half its speed and is pulled toward it.
// It becomes a full member (tag "Minion") after one second of active time; a killed pet goes back,
// inactive, into its crowd's pool; a pet whose leader is gone dies by itself within a second.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class Minion final : public Behaviour<Minion> {
public:
    // What Update reads every frame comes first, next to the engine's own fields: a field of
    // thousands of pets then loads one or two cache lines per pet instead of three.
    ObjectRef Hero;        // the pet's leader (carries Controll); set by SetHero
    float speed = 0;       // the leader's speed when the pet was made
    float timer = 0;       // age up to 1 s; after the leader is gone, the death delay
    float timerS = 0;      // status refresh clock, period 0.7 s
    float bonusSpeed = 1;  // 1, or 1.75 while the leader's speed boost runs
    bool tagged = false;
    ObjectRef shieldEffect;  // scene: shield visual child; while active the pet cannot be eaten
    ObjectRef body;          // scene: body model child
    ObjectRef backpack;      // scene: backpack model child
    ObjectRef deathEffect;   // template left where the pet dies
    ObjectRef respEffect;    // template shown when the pet comes back from the pool

    void Update() override;

    // True when the pet may be eaten (its shield is not showing).
    bool CheckKill() const;
    void SetHero(ObjectRef h);
    void MinionReturn();
    void DestroyMinion();
    void minusPet();
    void EatFood();

private:
    // The leader is gone: ages the pet and, once it is a second old, lets it die.
    void dieWithoutLeader();
    void refreshStatus();
};

}  // namespace hr
