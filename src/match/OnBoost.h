#pragma once
// A boost pick-up that the match controller scatters over the field. The crowd whose pet
// ("Minion") or leader ("MainMinion") enters its trigger gets the boost named by `nameBoost`:
//   "speedUp"  10 s of speed (from a pet it also cancels a running shield),
//   "shield"   10 s of shield (from a pet it also cancels a running speed boost),
//   "crowd"    SetScore(20) 50 times when a pet collects it, 25 times when the leader does.
// Then the pick-up effect appears, the boost drops out of reach, is removed 2 s later and, for the
// player's crowd, plays its own sound.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class Controll;

class OnBoost : public Behaviour<OnBoost> {
public:
    std::string nameBoost;  // scene: "speedUp", "shield" or "crowd"
    ObjectRef effect;       // scene: template spawned where the boost was collected

    static constexpr float kBoostSeconds = 10.0f;
    static constexpr float kCancelled = -1.0f;
    static constexpr int kCrowdCallsByPet = 50;
    static constexpr int kCrowdCallsByLeader = 25;
    static constexpr int kCrowdScore = 20;
    static constexpr float kDropDistance = 999.0f;  // out of reach and sight until removal
    static constexpr float kRemoveDelay = 2.0f;     // seconds

    void OnTriggerEnter(Collider& other) override;

private:
    void applyBoost(Controll& leader, bool byPet) const;
    void collected(const Controll* leader);

    bool taken_ = false;  // a second collector in the same physics step gets nothing
};

}  // namespace hr
