#pragma once
// Set-up helpers for a loaded match scene: the leaders in a fixed order, their visible pets, and
// a stress arrangement that gathers every crowd around the hero with a given number of pets in all
// (the arena benchmark and `herdrush --pets P` use it).
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace hr {

class Controll;

// Every leader of the scene that still exists: the hero first, then the bots by object name.
std::vector<Controll*> sceneLeaders(World& world);

// Pool pets of this crowd that are active (visible and running).
int activePets(const Controll& crowd);

struct CrowdGathering {
    // Every leader shielded for the rest of the run: pets are not eaten and leaders not absorbed,
    // so the number of active pets holds while frames run.
    bool shielded = true;
    // Leaders stop running forward (they still turn); their pets keep running after them.
    bool holdStill = false;
    // Bots stand on an ellipse around a point ahead of the hero, all inside the portrait view:
    // the view reaches about 12 units behind the hero and 36 ahead, and 7.7 to each side at the
    // hero's own depth, wider further ahead.
    Vec2 spread{6.5f, 10.0f};  // units: half axes across (x) and along (z) the field
    float ahead = 3.0f;        // units the ellipse's centre lies ahead of the hero (+z)
    // Farmers, garden beds and boost drops leave the field: farmers catch pets and leaders
    // whatever their shields, food and boosts add pets.
    bool clearField = true;
    // The match clock is set to 90 minutes past half time, so no half-time pause or match end
    // interrupts a long run.
    bool stopMatchClock = true;
    // Pets start on a spiral around their leader with this spacing factor: radius = spacing x sqrt(k).
    float spiralSpacing = 0.32f;  // units
};

// Gathers all crowds of a loaded "game" scene around the hero and makes `totalPets` pool pets
// active, shared as evenly as the pools allow (the hero's crowd takes any remainder first). Runs
// one frame first when the crowds have not built their pools yet. Returns the number of active
// pets afterwards; less than asked only when the pools are full.
int spawnCrowdsWithPets(World& world, int totalPets, const CrowdGathering& gathering = {});

}  // namespace hr
