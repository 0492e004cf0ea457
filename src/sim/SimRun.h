#pragma once
// The headless match simulation shared by `herdrush-sim` and the tests: the "game" scene run at
// 1/60 s frames for a span of game time with the hero on the autopilot, reported as JSON.
#include <cstdint>
#include <string>

#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

namespace hr {

// Runs `seconds` of game time on a world that has "game" loaded, or until the match has ended;
// returns the report.
std::string runMatchSimulation(World& world, double seconds);

// A fresh world with `store` as its profile, seeded with `seed`: loads "game" and runs it.
std::string simulateMatch(KeyValueStore& store, uint64_t seed, double seconds);

}  // namespace hr
