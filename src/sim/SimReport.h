#pragma once
// What the headless simulator prints at the end of a run: one JSON object with the frames and game
// seconds run, every leader of the match (also those absorbed on the way, with their last values),
// the live objects by kind and a checksum over the final positions and counts, so two runs can be
// compared at a glance.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/World.h"

namespace hr {

struct LeaderRecord {
    ObjectRef leader;
    std::string object;
    std::string names;
    bool bot = false;
    int countPet = 0;
    int scoreAll = 0;
    int activePets = 0;
    bool gone = false;
};

class SimReport {
public:
    // Call after every frame: takes the leader roster on the first call, then refreshes the values
    // of the leaders that still exist and marks the others gone.
    void observe(World& world);

    const std::vector<LeaderRecord>& leaders() const { return leaders_; }
    // Live objects by kind: "objects" (all), "leaders", "petsActive" and "petsPooled" (pool pets of
    // leaders still on the field: visible ones, and all of them), "scenery" (culled pieces),
    // "decals", "generators", "popups" (started floating texts), "effects" (spawned bursts).
    static std::map<std::string, int64_t> objectCounts(World& world);
    // FNV-1a over the leaders' records and positions, the active pets' and the scenery's positions
    // (rounded to a hundredth of a unit) and the object counts.
    uint64_t checksum(World& world) const;

    std::string json(World& world, uint64_t frames) const;

private:
    std::vector<LeaderRecord> leaders_;
    bool rosterTaken_ = false;
};

}  // namespace hr
