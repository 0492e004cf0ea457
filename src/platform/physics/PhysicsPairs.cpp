#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

namespace {

void sortByKey(TouchPair* first, TouchPair* last) {
    // Runs are a handful of neighbours long.
    for (TouchPair* p = first + 1; p < last; ++p) {
        TouchPair v = *p;
        TouchPair* q = p;
        for (; q > first && (q - 1)->key > v.key; --q) *q = *(q - 1);
        *q = v;
    }
}

}  // namespace

bool PhysicsWorld::Impl::listensNow(uint32_t slot) const {
    const GameObject* body = bodyObject[state[slot].body];
    return colliders[slot]->gameObject().hasContactListeners() || (body && body->hasContactListeners());
}

// The pairs come in buffers, each filled by one job and taken in order: the settled pairs, the
// corner grid's cells in runs of kCellsPerJob (shared out among the worker threads), then the
// wide, moving-settled and oversized pairs. The push-apart walks the buffers in that order, so it
// is the same for any number of threads.
void PhysicsWorld::Impl::findPairs() {
    const std::vector<CornerGrid::Cell>& cells = smallGrid.cells();
    const size_t cornerJobs = (cells.size() + kCellsPerJob - 1) / kCellsPerJob;
    usedBuffers = cornerJobs + 2;
    if (pairBuffers.size() < usedBuffers) pairBuffers.resize(usedBuffers);
    for (size_t k = 1; k < usedBuffers; ++k) pairBuffers[k].clear();
    recordSettledPairs(pairBuffers[0]);
    workersFor(activeCount).run(cornerJobs, [&](size_t job) {
        PairBuffer& out = pairBuffers[1 + job];
        const size_t from = job * kCellsPerJob, to = std::min(cells.size(), from + kCellsPerJob);
        smallGrid.forEachOverlappingPair(from, to,
                                         [&](uint32_t a, uint32_t b) { considerSpheres(a, b, out); });
    });
    PairBuffer& last = pairBuffers[usedBuffers - 1];
    findWidePairs(last);
    findMovingSettledPairs(last);
    for (uint32_t i : oversized)
        for (uint32_t j : activeSlots) {
            // Two large shapes meet once, from the older one's side.
            if (j == i || ((state[j].flags & kOversized) && j < i) || !boundsOverlap(i, j)) continue;
            consider(std::min(i, j), std::max(i, j), last);
        }

    contacts.clear();
    triggers.clear();
    unheardContacts.clear();
    stats.candidatePairs = 0;
    for (size_t k = 0; k < usedBuffers; ++k) {
        const PairBuffer& b = pairBuffers[k];
        stats.candidatePairs += b.candidates;
        contacts.insert(contacts.end(), b.contacts.begin(), b.contacts.end());
        triggers.insert(triggers.end(), b.triggers.begin(), b.triggers.end());
        unheardContacts.insert(unheardContacts.end(), b.unheard.begin(), b.unheard.end());
    }
    sortPairs(contacts);
    sortPairs(triggers);
    stats.touchingPairs = contacts.size() + unheardContacts.size();
    stats.triggerPairs = triggers.size();
}

// The settled pairs whose both sides are still settled, recorded as any pair is; what was
// recorded holds while no member left, no body was renumbered and no member's listeners changed.
void PhysicsWorld::Impl::recordSettledPairs(PairBuffer& out) {
    if (settledHeardChanged.exchange(false, std::memory_order_relaxed)) settledBufferValid = false;
    if (settledBufferValid) return;
    out.clear();
    for (const SettledPair& p : settledPairs)
        if (settled[p.a] && settled[p.b]) {
            ++out.candidates;
            record(p.a, p.b, p.overlap, out);
        }
    settledBufferValid = true;
}

// Footprints wider than a cell meet each other through their own grid and the narrow ones by
// looking them up in the corner grid.
void PhysicsWorld::Impl::findWidePairs(PairBuffer& out) {
    if (wideMovers.empty()) return;
    movingGrid.forEachOverlappingPair([&](uint32_t a, uint32_t b) {
        if (overlapInY(a, b)) consider(a, b, out);
    });
    for (uint32_t w : wideMovers) {
        const Aabb& b = bounds[w];
        smallGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](uint32_t s) {
            if (overlapInY(w, s)) consider(std::min(w, s), std::max(w, s), out);
        });
    }
}

// The fewer side looks up the other: each moving footprint the settled ones it overlaps, or
// each settled one the moving ones.
void PhysicsWorld::Impl::findMovingSettledPairs(PairBuffer& out) {
    if (settledCount == 0) return;
    auto meet = [&](uint32_t m, uint32_t r) {
        if (overlapInY(m, r)) consider(std::min(m, r), std::max(m, r), out);
    };
    if (settledCount <= smallMovers.size() + wideMovers.size()) {
        for (uint32_t r : settledSlots) {
            if (!settled[r]) continue;
            const Aabb& b = bounds[r];
            smallGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](uint32_t m) { meet(m, r); });
            movingGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z,
                                          [&](const HashGrid::Entry& m) { meet(m.slot, r); });
        }
        return;
    }
    auto lookUp = [&](uint32_t m) {
        const Aabb& b = bounds[m];
        settledGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](const HashGrid::Entry& r) {
            if (settled[r.slot]) meet(m, r.slot);
        });
    };
    for (uint32_t m : smallMovers) lookUp(m);
    for (uint32_t m : wideMovers) lookUp(m);
}

void PhysicsWorld::Impl::consider(uint32_t i, uint32_t j, PairBuffer& out) {
    if (!mayInteract(i, j)) return;
    ++out.candidates;
    record(i, j, narrow(i, j), out);
}

// The common pair of a crowd, two narrow footprints, told apart from the rest without building
// the full overlap: two solid spheres need only their distance, and a contact point only when
// someone hears it.
void PhysicsWorld::Impl::considerSpheres(uint32_t i, uint32_t j, PairBuffer& out) {
    const ColliderState& a = state[i];
    const ColliderState& b = state[j];
    if (!(a.flags & b.flags & kSphere) || ((a.flags | b.flags) & kTrigger)) return consider(i, j, out);
    if (!mayInteract(i, j)) return;
    ++out.candidates;
    const float reach = a.radius + b.radius;
    out.solver.push_back({a.body, b.body, b.offset - a.offset, reach, i, j});
    const Vec3 ca = centreOf(i);
    const Vec3 d = centreOf(j) - ca;
    const float dist = d.length();
    const float depth = reach - dist;
    if (!(depth > -contactOffset)) return;
    const uint64_t key = pairKey(serials[i], serials[j]);
    if (!heard[i] && !heard[j]) {
        out.unheard.push_back(key);
        return;
    }
    // As physics::overlap of two spheres: midway through the overlap along the line of centres.
    const Vec3 normal = dist > 1e-6f ? d / dist : fallbackNormal(key);
    out.contacts.push_back({key, i, j, ca + normal * (a.radius - depth * 0.5f)});
}

void PhysicsWorld::Impl::record(uint32_t i, uint32_t j, const Overlap& ov, PairBuffer& out) {
    const ColliderState& a = state[i];
    const ColliderState& b = state[j];
    uint64_t key = pairKey(serials[i], serials[j]);
    if ((a.flags | b.flags) & kTrigger) {
        if (ov.depth > 0) out.triggers.push_back({key, i, j, ov.point});
        return;
    }
    bool spheres = (a.flags & b.flags & kSphere) != 0;
    out.solver.push_back({a.body, b.body, b.offset - a.offset, spheres ? a.radius + b.radius : -1.0f, i, j});
    if (!(ov.depth > -contactOffset)) return;
    if (heard[i] || heard[j])
        out.contacts.push_back({key, i, j, ov.point});
    else
        out.unheard.push_back(key);
}

// Puts pairs in key order (by the older collider, then the newer). Many pairs among few slots
// (a packed herd) take a counting sort on the older slot, then each collider's handful of
// partners by insertion; a few pairs among many slots are cheaper to sort directly.
void PhysicsWorld::Impl::sortPairs(std::vector<TouchPair>& pairs) {
    if (pairs.size() < 2) return;
    if (pairs.size() * 16 < state.size()) {
        std::sort(pairs.begin(), pairs.end(),
                  [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; });
        return;
    }
    sortCounts.assign(state.size() + 1, 0);
    for (const TouchPair& t : pairs) ++sortCounts[t.a + 1];
    for (size_t i = 1; i < sortCounts.size(); ++i) sortCounts[i] += sortCounts[i - 1];
    sortScratch.resize(pairs.size());
    for (const TouchPair& t : pairs) sortScratch[sortCounts[t.a]++] = t;
    for (size_t first = 0; first < sortScratch.size();) {
        size_t last = first + 1;
        while (last < sortScratch.size() && sortScratch[last].a == sortScratch[first].a) ++last;
        sortByKey(sortScratch.data() + first, sortScratch.data() + last);
        first = last;
    }
    pairs.swap(sortScratch);
}

void PhysicsWorld::Impl::solve() {
    for (int it = 0; it < iterations; ++it)
        for (size_t k = 0; k < usedBuffers; ++k)
            for (const SolverPair& p : pairBuffers[k].solver) solvePair(p);
}

void PhysicsWorld::Impl::solvePair(const SolverPair& p) {
    BodyHot& ba = bodyHot[p.bodyA];
    BodyHot& bb = bodyHot[p.bodyB];
    float wa = ba.invMass, wb = bb.invMass, w = wa + wb;
    if (w <= 0) return;
    Vec3 normal;
    float depth;
    if (p.reach >= 0) {
        Vec3 d = bb.position - ba.position + p.rel;
        float dist2 = d.lengthSquared();
        if (dist2 >= p.reach * p.reach) return;
        float dist = std::sqrt(dist2);
        if (dist > 1e-6f) {
            // Along the line of centres, by each side's share of the overlap, with one division.
            Vec3 push = d * ((p.reach - dist) / (dist * w));
            ba.position -= push * wa;
            bb.position += push * wb;
            return;
        }
        normal = fallbackNormal(pairKey(serials[p.a], serials[p.b]));
        depth = p.reach - dist;
    } else {
        Overlap ov = narrow(p.a, p.b);
        if (ov.depth <= 0) return;
        normal = ov.normal;
        depth = ov.depth;
    }
    // Each side moves by its share of the overlap: share_a = m_b / (m_a + m_b).
    Vec3 push = normal * (depth / w);
    ba.position -= push * wa;
    bb.position += push * wb;
}

void PhysicsWorld::Impl::writeBack() {
    for (uint32_t b : readBodySlots) {
        GameObject* o = bodyObject[b];
        if (o && bodyHot[b].invMass > 0 && bodyHot[b].position != bodyStart[b])
            o->setPosition(bodyHot[b].position);
    }
}

}  // namespace hr
