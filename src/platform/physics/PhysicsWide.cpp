#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

namespace {

bool overlapOnGround(const Aabb& p, const Aabb& q) {
    return p.lo.x <= q.hi.x && q.lo.x <= p.hi.x && p.lo.z <= q.hi.z && q.lo.z <= p.hi.z;
}

}  // namespace

// Scenery without a body that did not change in this reading: a new piece waits like this among
// the wide movers until the settled grid is next rebuilt.
bool PhysicsWorld::Impl::waitingNow(uint32_t i) const {
    return !(state[i].flags & kBodied) && unchangedReads[i] > 0;
}

// The wide movers of a reading are filed in the moving grid only when something asks for the
// grid (a ray, or many movers among few settled colliders): the pairs among them are found from
// the moving ones. Two colliders without a body never interact, and the waiting ones stay as they
// are, so they are filed in a grid of their own only when one of them comes or goes.
void PhysicsWorld::Impl::fileWideMovers() {
    WideMovers& w = wide;
    ++w.reading;
    w.gridFiled = false;
    w.moving.clear();
    w.waitingScratch.clear();
    bool same = w.waitingBuild == w.settledBuild;
    size_t movingEntries = 0;
    for (uint32_t i : wideMovers) {
        if (!waitingNow(i)) {
            const Aabb& b = bounds[i];
            w.moving.push_back(i);
            movingEntries += movingGrid.cellsCovered(b.lo.x, b.lo.z, b.hi.x, b.hi.z);
            continue;
        }
        // The same waiting ones as at the last reading, each unchanged in this one: as filed.
        const size_t k = w.waitingScratch.size();
        same = same && k < w.waiting.size() && w.waiting[k] == i;
        w.waitingScratch.push_back(i);
    }
    same = same && w.waitingScratch.size() == w.waiting.size();
    w.waiting.swap(w.waitingScratch);
    // A piece that changes stops waiting in that reading, and so its partners go at once.
    if (!same) {
        fileWaiting();
        packPartners();
    }
    w.entries = w.waitingEntries + movingEntries;
}

void PhysicsWorld::Impl::fileWaiting() {
    WideMovers& w = wide;
    w.waitingGrid.setCellSize(movingGrid.cellSize());
    w.waitingGrid.begin();
    for (uint32_t i : w.waiting) {
        const Aabb& b = bounds[i];
        w.waitingGrid.add(i, b.lo.x, b.lo.z, b.hi.x, b.hi.z, kMaxCellsPerCollider);
    }
    w.waitingGrid.finish();
    w.waitingEntries = w.waitingGrid.entryCount();
    w.waitingBuild = w.settledBuild;
}

// Keeps the partners of the pieces that have been waiting since they were found, packed; the rest
// go. A piece waiting now whose partners were found in this epoch was waiting, unchanged, at every
// reading since: until now the waiting ones stayed the same.
void PhysicsWorld::Impl::packPartners() {
    WideMovers& w = wide;
    if (w.lookUps.size() < colliders.size()) w.lookUps.resize(colliders.size());
    w.partnersScratch.clear();
    const uint64_t epoch = w.partnerEpoch + 1;
    for (uint32_t i : w.waiting) {
        WaitingLookUp& l = w.lookUps[i];
        if (l.epoch != w.partnerEpoch) continue;
        const auto from = w.partners.begin() + l.first;
        l.first = static_cast<uint32_t>(w.partnersScratch.size());
        l.epoch = epoch;
        w.partnersScratch.insert(w.partnersScratch.end(), from, from + l.count);
    }
    w.partners.swap(w.partnersScratch);
    w.partnerEpoch = epoch;
}

const HashGrid& PhysicsWorld::Impl::wideGrid() {
    if (!wide.gridFiled) {
        movingGrid.begin();
        for (uint32_t i : wideMovers) {
            const Aabb& b = bounds[i];
            movingGrid.add(i, b.lo.x, b.lo.z, b.hi.x, b.hi.z, kMaxCellsPerCollider);
        }
        movingGrid.finish();
        wide.gridFiled = true;
    }
    return movingGrid;
}

// The pairs among the wide movers with a body on one side, in the order the moving grid hands
// them out; the others never interact.
void PhysicsWorld::Impl::findWideWidePairs(PairBuffer& out) {
    WideMovers& w = wide;
    w.pairs.clear();
    auto note = [&](uint32_t a, uint32_t b) {
        const uint32_t lo = std::min(a, b), hi = std::max(a, b);
        w.pairs.push_back(movingGrid.placeOfPair(lo, bounds[lo].lo.x, bounds[lo].lo.z, hi, bounds[hi].lo.x,
                                                 bounds[hi].lo.z, w.entries));
    };
    for (size_t k = 0; k < w.moving.size(); ++k) {
        const uint32_t a = w.moving[k];
        const bool bodied = state[a].flags & kBodied;
        const Aabb& p = bounds[a];
        for (size_t l = k + 1; l < w.moving.size(); ++l) {
            const uint32_t b = w.moving[l];
            if ((bodied || (state[b].flags & kBodied)) && overlapOnGround(p, bounds[b])) note(a, b);
        }
        if (bodied)
            w.waitingGrid.forEachOverlapping(p.lo.x, p.lo.z, p.hi.x, p.hi.z,
                                             [&](const HashGrid::Entry& e) { note(a, e.slot); });
    }
    std::sort(w.pairs.begin(), w.pairs.end());
#if HR_DEBUG_CHECKS
    // The moving grid's own walk, less the pairs without a body, gives the same pairs in order.
    size_t k = 0;
    wideGrid().forEachOverlappingPair([&](uint32_t a, uint32_t b) {
        if (!((state[a].flags | state[b].flags) & kBodied)) return;
        HR_ASSERT(k < w.pairs.size() && w.pairs[k].a == a && w.pairs[k].b == b, "wide pairs out of order");
        ++k;
    });
    HR_ASSERT(k == w.pairs.size() && movingGrid.entryCount() == w.entries, "wide pairs missed");
#endif
    for (const HashGrid::PairPlace& p : w.pairs)
        if (overlapInY(p.a, p.b)) considerPair(p.a, p.b, out);
}

// Each wide mover meets the settled colliders its footprint overlaps, in slot order.
void PhysicsWorld::Impl::findWideSettledPairs(PairBuffer& out) {
    for (uint32_t m : wideMovers) {
        if (waitingNow(m))
            meetSettledWhileWaiting(m, out);
        else
            meetSettled(m, out);
    }
}

void PhysicsWorld::Impl::meetSettled(uint32_t m, PairBuffer& out) {
    const Aabb& b = bounds[m];
    settledGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](const HashGrid::Entry& r) {
        if (settled[r.slot] && overlapInY(m, r.slot))
            considerPair(std::min(m, r.slot), std::max(m, r.slot), out);
    });
}

// As meetSettled, from the partners found when the piece began to wait as it is. A settled
// collider that changes leaves the settled grid, so a partner still settled is as it was found,
// and so is their overlap.
void PhysicsWorld::Impl::meetSettledWhileWaiting(uint32_t m, PairBuffer& out) {
    WideMovers& w = wide;
    if (w.lookUps.size() < colliders.size()) w.lookUps.resize(colliders.size());
    WaitingLookUp& l = w.lookUps[m];
    if (l.epoch != w.partnerEpoch) {
        l = {w.partnerEpoch, static_cast<uint32_t>(w.partners.size()), 0};
        const Aabb& b = bounds[m];
        settledGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](const HashGrid::Entry& r) {
            if (settled[r.slot] && overlapInY(m, r.slot)) w.partners.push_back({r.slot, false, {}});
        });
        l.count = static_cast<uint32_t>(w.partners.size()) - l.first;
    }
    for (uint32_t k = l.first; k < l.first + l.count; ++k) {
        WaitingPartner& p = w.partners[k];
        if (!settled[p.slot]) continue;
        const uint32_t i = std::min(m, p.slot), j = std::max(m, p.slot);
        if (!mayInteract(i, j)) continue;
        ++out.candidates;
        if (!p.measured) {
            p.overlap = narrow(i, j);
            p.measured = true;
        }
        HR_ASSERT(narrow(i, j).depth == p.overlap.depth, "a waiting pair changed");
        recordPair(i, j, p.overlap, out);
    }
}

// An oversized collider (a fence along the field) is tested against every active one, in slot
// order. The settled ones it overlaps are found once and kept while it stays as it is; the others
// are the movers and the other oversized ones, and the few hits are put back in slot order.
void PhysicsWorld::Impl::findOversizedPairs(PairBuffer& out) {
    if (oversized.empty()) return;
    WideMovers& w = wide;
    if (!oversizedPartnersHold()) findOversizedPartners();
    for (size_t k = 0; k < oversized.size(); ++k) {
        const uint32_t i = oversized[k];
        w.hits.clear();
        for (uint32_t p = w.oversizedFirst[k]; p < w.oversizedFirst[k + 1]; ++p)
            if (settled[w.oversizedPartners[p]]) w.hits.push_back(w.oversizedPartners[p]);
        for (uint32_t j : smallMovers)
            if (boundsOverlap(i, j)) w.hits.push_back(j);
        for (uint32_t j : wideMovers)
            if (boundsOverlap(i, j)) w.hits.push_back(j);
        // Two oversized ones meet once, from the older one's side.
        for (uint32_t j : oversized)
            if (j > i && boundsOverlap(i, j)) w.hits.push_back(j);
        std::sort(w.hits.begin(), w.hits.end());
#if HR_DEBUG_CHECKS
        size_t found = 0;
        for (uint32_t j : activeSlots) {
            if (j == i || ((state[j].flags & kOversized) && j < i) || !boundsOverlap(i, j)) continue;
            HR_ASSERT(found < w.hits.size() && w.hits[found] == j, "an oversized pair out of order");
            ++found;
        }
        HR_ASSERT(found == w.hits.size(), "an oversized pair too many");
#endif
        for (uint32_t j : w.hits) considerPair(std::min(i, j), std::max(i, j), out);
    }
}

// Whether the oversized ones are those the partners were found for, in the same settled grid,
// and none of them changed in any reading since.
bool PhysicsWorld::Impl::oversizedPartnersHold() {
    WideMovers& w = wide;
    if (w.oversizedBuild != w.settledBuild || w.oversizedSlots != oversized) return false;
    const uint64_t readingsSince = w.reading - w.oversizedRead;
    if (readingsSince >= 255) return false;
    for (uint32_t i : oversized)
        if (unchangedReads[i] < readingsSince) return false;
    w.oversizedRead = w.reading;
    return true;
}

void PhysicsWorld::Impl::findOversizedPartners() {
    WideMovers& w = wide;
    w.oversizedSlots = oversized;
    w.oversizedRead = w.reading;
    w.oversizedBuild = w.settledBuild;
    w.oversizedFirst.clear();
    w.oversizedPartners.clear();
    for (uint32_t i : oversized) {
        w.oversizedFirst.push_back(static_cast<uint32_t>(w.oversizedPartners.size()));
        for (uint32_t r : settledSlots)
            if (settled[r] && boundsOverlap(i, r)) w.oversizedPartners.push_back(r);
    }
    w.oversizedFirst.push_back(static_cast<uint32_t>(w.oversizedPartners.size()));
}

}  // namespace hr
