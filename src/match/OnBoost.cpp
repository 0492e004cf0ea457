/*
 * Handles one boost from the trigger to its removal. OnTriggerEnter accepts a single collector and
 * finds the leader behind it, applyBoost changes that leader's timers or score, and collected
 * clears the boost away even when no leader was found.
 */
#include "match/OnBoost.h"

#include "arena/Controll.h"
#include "arena/Minion.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "state/SceneNames.h"

namespace hr {

void OnBoost::OnTriggerEnter(Collider& other) {
    GameObject& collector = other.gameObject();
    const bool byPet = collector.compareTag(tags::kMinion);
    if (taken_ || (!byPet && !collector.compareTag(tags::kMainMinion))) return;
    // Set before the leader is looked up, so a pet without a leader uses the boost up too.
    taken_ = true;
    Controll* leader = nullptr;
    if (byPet) {
        if (auto* pet = collector.get<Minion>()) leader = pet->Hero ? pet->Hero->get<Controll>() : nullptr;
    } else {
        leader = collector.get<Controll>();
    }
    if (leader) applyBoost(*leader, byPet);
    collected(leader);
}

void OnBoost::applyBoost(Controll& leader, bool byPet) const {
    if (nameBoost == "speedUp") {
        if (byPet) leader.iShield = kCancelled;
        leader.iSpeed = kBoostSeconds;
    } else if (nameBoost == "shield") {
        if (byPet) leader.iSpeed = kCancelled;
        leader.iShield = kBoostSeconds;
    } else if (nameBoost == "crowd") {
        const int calls = byPet ? kCrowdCallsByPet : kCrowdCallsByLeader;
        // The calls add up to 50 * 20 = 1000 for a pet and 25 * 20 = 500 for a leader.
        for (int i = 0; i < calls; ++i) leader.SetScore(kCrowdScore);
    }
}

void OnBoost::collected(const Controll* leader) {
    World& w = world();
    GameObject& self = gameObject();
    // The effect takes the boost's position, so it must be spawned before the boost drops 999
    // units.
    w.instantiate(effect, self.position(), self.rotation());
    self.translateWorld({0, -kDropDistance, 0});
    self.destroy(kRemoveDelay);
    // Only the player's own pick-ups are heard; an orphan pet's has nobody to hear it.
    if (leader && !leader->bot)
        if (auto* chime = self.get<AudioSource>()) chime->play();
}

}  // namespace hr
