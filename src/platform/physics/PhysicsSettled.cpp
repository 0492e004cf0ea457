#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

// A rebuild costs about as much as a step over all the settled colliders, so it waits until the
// newcomers outnumber them (waiting only for a quarter rebuilt every third or fourth step while a
// packed field relaxed, and many newcomers left again soon after), until the newcomers have
// waited, with no member leaving, four collider-readings for every settled collider (each waiting
// one is read and searched like a mover, so the rebuild has paid by then: a herd come to rest
// whose last ones would otherwise wait for good), or until so many members left that their stale
// entries cost more than they save. Called once per reading.
bool PhysicsWorld::Impl::settledNeedsRebuild(size_t newlySettled) {
    settledWaited += newlySettled;
    return settledStale || newlySettled > settledCount || settledWaited > 64 + 4 * settledCount ||
           settledLeft > 8 + settledCount / 2;
}

// Takes in every collider that has been unchanged long enough and works out the pairs among them
// once; they hold until one of the two changes.
void PhysicsWorld::Impl::rebuildSettled() {
    ++stats.settledRebuilds;
    // What waiting scenery met was found in the old grid.
    ++wide.settledBuild;
    ++wide.partnerEpoch;
    std::fill(settled.begin(), settled.end(), 0);
    settledCount = 0;
    settledLeft = 0;
    settledWaited = 0;
    settledStale = false;
    settledBufferValid = false;
    settledGrid.begin();
    settledSlots.clear();
    for (uint32_t i : activeSlots) {
        if ((state[i].flags & kOversized) || unchangedReads[i] < kSettleReadings) continue;
        settled[i] = 1;
        settledSlots.push_back(i);
        ++settledCount;
        const Aabb& b = bounds[i];
        settledGrid.add(i, b.lo.x, b.lo.z, b.hi.x, b.hi.z, kMaxCellsPerCollider);
    }
    settledGrid.finish();
    settledPairs.clear();
    settledGrid.forEachOverlappingPair([&](uint32_t a, uint32_t b) {
        if (overlapInY(a, b) && mayInteract(a, b)) settledPairs.push_back({a, b, narrow(a, b)});
    });
}

}  // namespace hr
