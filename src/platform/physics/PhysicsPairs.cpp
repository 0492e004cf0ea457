#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "platform/core/Assert.h"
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

// A collider as considerSpheres reads it: from the per-slot lists, each field when it is needed.
struct SlotSide {
    const ColliderState* state;
    const BodyHot* bodyHot;
    const uint32_t* serials;
    const uint8_t* heardList;
    uint32_t i;
    uint32_t slot() const { return i; }
    uint8_t flags() const { return state[i].flags; }
    uint8_t layer() const { return state[i].layer; }
    uint32_t body() const { return state[i].body; }
    float radius() const { return state[i].radius; }
    Vec3 offset() const { return state[i].offset; }
    Vec3 centre() const { return bodyHot[state[i].body].position + state[i].offset; }  // as centreOf
    uint32_t serial() const { return serials[i]; }
    uint8_t heard() const { return heardList[i]; }
};

// The same from the copy listFiled made.
struct FiledSide {
    const FiledCollider* c;
    uint32_t slot() const { return c->slot; }
    uint8_t flags() const { return c->flags; }
    uint8_t layer() const { return c->layer; }
    uint32_t body() const { return c->body; }
    float radius() const { return c->radius; }
    Vec3 offset() const { return c->offset; }
    Vec3 centre() const { return c->centre; }
    uint32_t serial() const { return c->serial; }
    uint8_t heard() const { return c->heard; }
};

}  // namespace

// The pairs come in buffers, each filled by one job and taken in order: the settled pairs, the
// corner grid's cells in runs of kCellsPerJob, the wide pairs, the moving-settled look-ups in runs
// of kLookupsPerJob, then the wide movers' settled pairs and the oversized pairs. The jobs read
// the step's readings and write only their own buffer (the wide job and the last one also lists
// of the wide movers' own that no other job touches), so they are all shared out among the
// worker threads at once; the push-apart walks the buffers in that order, so it is the same for
// any number of threads.
void PhysicsWorld::Impl::findPairs() {
    const std::vector<CornerGrid::Cell>& cells = smallGrid.cells();
    const size_t cornerJobs = WorkerPool::runsOf(cells.size(), kCellsPerJob);
    const size_t lookups = movingSettledLookups();
    const size_t lookupJobs = WorkerPool::runsOf(lookups, kLookupsPerJob);
    // Buffers: 0 settled, then corner jobs, wide, look-up jobs, oversized.
    const size_t wideBuffer = 1 + cornerJobs, firstLookup = wideBuffer + 1, last = firstLookup + lookupJobs;
    usedBuffers = last + 1;
    if (pairBuffers.size() < usedBuffers) pairBuffers.resize(usedBuffers);
    for (size_t k = 1; k < usedBuffers; ++k) pairBuffers[k].clear();
    if (settledHeardChanged.exchange(false, std::memory_order_relaxed)) settledBufferValid = false;
    // The look-ups from the settled side walk the moving grid, so it is filed here, before the
    // jobs share it (the debug check of the wide pairs walks it too).
    if (HR_DEBUG_CHECKS || (lookups > 0 && lookUpFromSettled())) wideGrid();
    // Many colliders' per-slot lists are more than the first-level cache holds, and the walk
    // would read them at random: they are listed in the grid's order first.
    const bool listed = smallGrid.entryCount() >= kListFiledFrom;
    if (listed) listFiled();
    // Job 0 records the settled pairs when they must be recorded again and tells whether they all
    // rest; the rest follow the buffers' order, and one more works out the corner grid's next
    // typical width.
    const bool keepSettled = settledBufferValid;
    // In a local: the member would be read again after every pair stored.
    const float touchWithin = contactOffset;
    workersFor(activeCount).run(usedBuffers + 1, [&](size_t buffer) {
        if (buffer == usedBuffers) return smallGrid.learnTypicalWidth();
        PairBuffer& out = pairBuffers[buffer];
        if (buffer == 0) {
            if (!keepSettled) recordSettledPairs(out);
            settledPairsRest = std::all_of(out.solver.begin(), out.solver.end(),
                                           [&](const SolverPair& p) { return pushesNothing(p); });
        } else if (buffer < wideBuffer) {
            const size_t from = (buffer - 1) * kCellsPerJob, to = std::min(cells.size(), from + kCellsPerJob);
            if (listed)
                smallGrid.forEachOverlappingItemPair(from, to, [&](uint32_t p, uint32_t q) {
                    // The older slot first, picked without a branch: neighbours in the grid come
                    // in either order at random.
                    const FiledCollider *x = &filed[p], *y = &filed[q];
                    const uintptr_t flip =
                        (uintptr_t(x) ^ uintptr_t(y)) & (uintptr_t(0) - (x->slot > y->slot));
                    considerSpheres(FiledSide{reinterpret_cast<const FiledCollider*>(uintptr_t(x) ^ flip)},
                                    FiledSide{reinterpret_cast<const FiledCollider*>(uintptr_t(y) ^ flip)},
                                    touchWithin, out);
                });
            else
                smallGrid.forEachOverlappingPair(from, to, [&](uint32_t a, uint32_t b) {
                    auto side = [&](uint32_t i) {
                        return SlotSide{state.data(), bodyHot.data(), serials.data(), heard.data(), i};
                    };
                    considerSpheres(side(a), side(b), touchWithin, out);
                });
        } else if (buffer == wideBuffer) {
            findWidePairs(out);
        } else if (buffer < last) {
            const size_t from = (buffer - firstLookup) * kLookupsPerJob;
            findMovingSettledPairs(from, std::min(lookups, from + kLookupsPerJob), out);
        } else {
            if (settledCount > 0 && !lookUpFromSettled()) findWideSettledPairs(out);
            findOversizedPairs(out);
        }
    });
    settledBufferValid = true;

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
    // The settled pairs come first, already in order.
    sortPairs(contacts, pairBuffers[0].contacts.size());
    sortPairs(triggers, pairBuffers[0].triggers.size());
    stats.touchingPairs = contacts.size() + unheardContacts.size();
    stats.triggerPairs = triggers.size();
}

// The settled pairs whose both sides are still settled, recorded as any pair is; what was
// recorded holds while no member left, no body was renumbered and no member's listeners changed.
void PhysicsWorld::Impl::recordSettledPairs(PairBuffer& out) {
    out.clear();
    for (const SettledPair& p : settledPairs)
        if (settled[p.a] && settled[p.b]) {
            ++out.candidates;
            record(p.a, p.b, p.overlap, out);
        }
    // Kept from step to step, so they are put in key order once here (the push-apart keeps its own).
    auto byKey = [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; };
    std::sort(out.contacts.begin(), out.contacts.end(), byKey);
    std::sort(out.triggers.begin(), out.triggers.end(), byKey);
}

// Footprints wider than a cell meet each other through their own grid and the narrow ones by
// looking them up in the corner grid.
void PhysicsWorld::Impl::findWidePairs(PairBuffer& out) {
    if (wideMovers.empty()) return;
    findWideWidePairs(out);
    for (uint32_t w : wideMovers) {
        const Aabb& b = bounds[w];
        smallGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](uint32_t s) {
            if (overlapInY(w, s)) consider(std::min(w, s), std::max(w, s), out);
        });
    }
}

// The fewer side looks up the other: each moving footprint the settled ones it overlaps, or
// each settled one the moving ones. A look-up is one collider of that side: the settled slots,
// or the small movers (the wide ones meet the settled through findWideSettledPairs, which keeps
// what waiting scenery meets).
bool PhysicsWorld::Impl::lookUpFromSettled() const {
    return settledCount <= smallMovers.size() + wideMovers.size();
}

size_t PhysicsWorld::Impl::movingSettledLookups() const {
    if (settledCount == 0) return 0;
    return lookUpFromSettled() ? settledSlots.size() : smallMovers.size();
}

// The look-ups [from, to) of movingSettledLookups().
void PhysicsWorld::Impl::findMovingSettledPairs(size_t from, size_t to, PairBuffer& out) {
    auto meet = [&](uint32_t m, uint32_t r) {
        if (overlapInY(m, r)) consider(std::min(m, r), std::max(m, r), out);
    };
    if (lookUpFromSettled()) {
        for (size_t k = from; k < to; ++k) {
            const uint32_t r = settledSlots[k];
            if (!settled[r]) continue;
            const Aabb& b = bounds[r];
            smallGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](uint32_t m) { meet(m, r); });
            // Filed by findPairs before the jobs began.
            movingGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z,
                                          [&](const HashGrid::Entry& m) { meet(m.slot, r); });
        }
        return;
    }
    for (size_t k = from; k < to; ++k) {
        const uint32_t m = smallMovers[k];
        const Aabb& b = bounds[m];
        settledGrid.forEachOverlapping(b.lo.x, b.lo.z, b.hi.x, b.hi.z, [&](const HashGrid::Entry& r) {
            if (settled[r.slot]) meet(m, r.slot);
        });
    }
}

void PhysicsWorld::Impl::consider(uint32_t i, uint32_t j, PairBuffer& out) {
    if (!mayInteract(i, j)) return;
    ++out.candidates;
    record(i, j, narrow(i, j), out);
}

void PhysicsWorld::Impl::considerPair(uint32_t i, uint32_t j, PairBuffer& out) { consider(i, j, out); }

void PhysicsWorld::Impl::recordPair(uint32_t i, uint32_t j, const Overlap& ov, PairBuffer& out) {
    record(i, j, ov, out);
}

FiledCollider PhysicsWorld::Impl::filedOf(uint32_t i) const {
    const ColliderState& s = state[i];
    return {centreOf(i), s.radius, s.offset, s.body, i, serials[i], s.flags, s.layer, heard[i]};
}

// The corner grid's colliders as the pair search reads them, in its filed order. Written in
// slot order, so the per-slot lists are read front to back once instead of once per pair at
// random; each job writes the places of its own run of colliders.
void PhysicsWorld::Impl::listFiled() {
    const size_t count = smallGrid.entryCount();
    filed.resize(count);
    workersFor(activeCount).runInRuns(count, kCollidersPerJob, [&](size_t, size_t from, size_t to) {
        smallGrid.forEachFiled(from, to, [&](uint32_t i, uint32_t place) { filed[place] = filedOf(i); });
    });
}

// The common pair of a crowd, two narrow footprints (a the older slot), told apart from the rest
// without building the full overlap: two solid spheres need only their distance, and a contact
// point only when someone hears it. A side is read through a SlotSide or a FiledSide; touchWithin
// is the contact offset.
template <class Side>
void PhysicsWorld::Impl::considerSpheres(const Side& a, const Side& b, float touchWithin, PairBuffer& out) {
    const uint32_t i = a.slot(), j = b.slot();
    const uint8_t fa = a.flags(), fb = b.flags();
    if (!(fa & fb & kSphere) || ((fa | fb) & kTrigger)) return consider(i, j, out);
    if (!mayInteract(fa, a.body(), a.layer(), fb, b.body(), b.layer())) return;
    ++out.candidates;
    const float reach = a.radius() + b.radius();
    out.solver.push_back({a.body(), b.body(), b.offset() - a.offset(), reach, i, j});
    const Vec3 ca = a.centre();
    const Vec3 d = b.centre() - ca;
    const float dist = d.length();
    const float depth = reach - dist;
    const bool touching = depth > -touchWithin;
    const uint64_t key = pairKey(a.serial(), b.serial());
    if (!a.heard() && !b.heard()) return out.unheard.keepIf(key, touching);
    if (!touching) return;
    // As physics::overlap of two spheres: midway through the overlap along the line of centres.
    const Vec3 normal = dist > 1e-6f ? d / dist : fallbackNormal(key);
    out.contacts.push_back({key, i, j, ca + normal * (a.radius() - depth * 0.5f)});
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
        out.unheard.push(key);
}

// Puts pairs in key order (by the older collider, then the newer); the first `sortedHead` are in
// order already. A few more after them are sorted apart and merged in. Many pairs among few slots
// (a packed herd) take a counting sort on the older slot, then each collider's handful of
// partners by insertion; a few pairs among many slots are cheaper to sort directly.
void PhysicsWorld::Impl::sortPairs(std::vector<TouchPair>& pairs, size_t sortedHead) {
    if (pairs.size() < 2) return;
    auto byKey = [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; };
    if (sortedHead > 0 && (pairs.size() - sortedHead) * 16 < state.size()) {
        const auto head = pairs.begin() + static_cast<std::ptrdiff_t>(sortedHead);
        std::sort(head, pairs.end(), byKey);
        sortScratch.resize(pairs.size());
        std::merge(pairs.begin(), head, head, pairs.end(), sortScratch.begin(), byKey);
        pairs.swap(sortScratch);
        return;
    }
    if (pairs.size() * 16 < state.size()) {
        std::sort(pairs.begin(), pairs.end(), byKey);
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
    if (iterations <= 0) return;
    size_t total = 0;
    for (size_t k = 0; k < usedBuffers; ++k) total += pairBuffers[k].solver.size();
    // A few pairs (scenery and a few pets) are taken one by one in the order found: working out
    // waves would cost more than it saves.
    if (total < kWavesFrom) {
        for (int it = 0; it < iterations; ++it)
            for (size_t k = 0; k < usedBuffers; ++k)
                for (const SolverPair& p : pairBuffers[k].solver) solvePair(p);
        return;
    }
    // Settled pairs that all rest where their bodies were read push nothing while neither body
    // has moved: they are left out of the waves and the first pass, and the second takes first,
    // in their order, those that may find a body moved (see listTakenSettledPairs).
    const bool settledWait = iterations <= 2 && settledPairsRest && !pairBuffers[0].solver.empty();
    scheduleWaves(settledWait ? 1 : 0, total - (settledWait ? pairBuffers[0].solver.size() : 0));
    const PushWaves& w = waves;
    const SolverPair* const* order = w.order.data();
    for (int it = 0; it < iterations; ++it) {
        if (settledWait && it > 0)
            for (const SolverPair* p : w.settledTaken) solvePair(*p);
        for (size_t wave = 0; wave + 2 < w.start.size(); wave += 2) {
            // A wave's pairs of two spheres, then those with a box.
            size_t k = w.start[wave];
            const size_t spheresEnd = w.start[wave + 1], end = w.start[wave + 2];
            for (; k + 4 <= spheresEnd; k += 4) pushFourSpheres(order + k);
            for (; k < end; ++k) solvePair(*order[k]);
        }
    }
}

// The static world with itself: fills up a wave's last four.
constexpr SolverPair kNoPair{0, 0, {0, 0, 0}, 0, 0, 0};

// Gives each pair of the buffers from firstBuffer on (`total` of them) its wave and lists the
// pairs wave by wave, those of two spheres first in each.
void PhysicsWorld::Impl::scheduleWaves(size_t firstBuffer, size_t total) {
    PushWaves& w = waves;
    // All zero between steps: each step clears them after use.
    if (w.lastWave.size() < bodyHot.size()) w.lastWave.resize(bodyHot.size(), 0);
    w.group.resize(total);
    // Counts per group (wave * 2, plus 1 for a pair with a box), turned into starts below.
    std::vector<uint32_t>& count = w.start;
    count.clear();
    uint32_t* last = w.lastWave.data();
    uint32_t* group = w.group.data();
    uint32_t deepest = 0;
    for (size_t k = firstBuffer; k < usedBuffers; ++k)
        for (const SolverPair& p : pairBuffers[k].solver) {
            // The static world is never moved (pushes against it leave it at zero), so it orders
            // nothing.
            const uint32_t la = p.bodyA ? last[p.bodyA] : 0, lb = p.bodyB ? last[p.bodyB] : 0;
            const uint32_t wave = std::max(la, lb) + 1;
            last[p.bodyA] = wave;
            last[p.bodyB] = wave;
            if (wave > deepest) {  // one deeper at most
                deepest = wave;
                count.push_back(0);
                count.push_back(0);
            }
            const uint32_t g = 2 * (wave - 1) + (p.reach < 0 ? 1 : 0);
            *group++ = g;
            ++count[g];
        }
    w.settledTaken.clear();
    if (firstBuffer == 1) listTakenSettledPairs();
    // A wave's pairs of two spheres are pushed four at a time: their list is filled up to a
    // multiple of four with the static world's pair with itself, which pushes nothing, so no pair
    // is left for the slower one-by-one push and no wave ends in a guess of how many are left.
    uint32_t sum = 0;
    for (size_t g = 0; g < count.size(); ++g) {
        const uint32_t n = count[g];
        count[g] = sum;
        sum += g % 2 == 0 ? (n + 3) & ~3u : n;
    }
    count.push_back(sum);
    // The pairs themselves are not read again: their groups say where they go, and
    // clearLastWaves puts the bodies' waves back.
    w.cursor = count;
    w.order.resize(sum);
    group = w.group.data();
    uint32_t* cursor = w.cursor.data();
    const SolverPair** order = w.order.data();
    for (size_t k = firstBuffer; k < usedBuffers; ++k) {
        const SolverPair* p = pairBuffers[k].solver.data();
        for (const SolverPair* end = p + pairBuffers[k].solver.size(); p != end; ++p)
            order[cursor[*group++]++] = p;
    }
    for (size_t g = 0; g + 1 < count.size(); g += 2)
        std::fill(order + cursor[g], order + count[g + 1], &kNoPair);
    clearLastWaves(firstBuffer, total);
}

// Puts lastWave back to all zero: in one sweep when the pairs name a good share of the bodies (a
// packed herd), else body by body of the pairs (a few pairs among many pooled bodies).
void PhysicsWorld::Impl::clearLastWaves(size_t firstBuffer, size_t total) {
    PushWaves& w = waves;
    uint32_t* last = w.lastWave.data();
    if (bodyHot.size() <= 4 * total) {
        std::fill_n(last, bodyHot.size(), 0u);
        return;
    }
    for (size_t k = firstBuffer; k < usedBuffers; ++k)
        for (const SolverPair& p : pairBuffers[k].solver) last[p.bodyA] = last[p.bodyB] = 0;
    for (const SolverPair* p : w.settledTaken) last[p->bodyA] = last[p->bodyB] = 0;
}

// With the waves of the other pairs worked out, the bodies they push have a wave in lastWave,
// and nothing else moves in the first pass. A settled pair rests where its bodies were read, so
// in the second pass it pushes only if one of them is such a body or was taken by a settled
// pair before it; those are listed and their bodies marked in lastWave as well.
void PhysicsWorld::Impl::listTakenSettledPairs() {
    PushWaves& w = waves;
    uint32_t* last = w.lastWave.data();
    for (const SolverPair& p : pairBuffers[0].solver) {
        // The static world never moves, whatever its entry says.
        if (!((p.bodyA && last[p.bodyA]) || (p.bodyB && last[p.bodyB]))) continue;
        w.settledTaken.push_back(&p);
        last[p.bodyA] = last[p.bodyB] = 1;
    }
}

// Four pairs of two spheres from one wave at once, with the very operations solvePair does on
// each, so every lane comes out as it would alone.
void PhysicsWorld::Impl::pushFourSpheres(const SolverPair* const* pairs) {
#if defined(__SSE2__)
    static_assert(sizeof(BodyHot) == 4 * sizeof(float));
    static_assert(offsetof(SolverPair, reach) == offsetof(SolverPair, rel) + 3 * sizeof(float));
    float* hot = reinterpret_cast<float*>(bodyHot.data());
    const SolverPair &p0 = *pairs[0], &p1 = *pairs[1], &p2 = *pairs[2], &p3 = *pairs[3];
    // Four loads and a transpose give one field of four bodies or pairs per register.
    __m128 rx = _mm_loadu_ps(&p0.rel.x), ry = _mm_loadu_ps(&p1.rel.x);
    __m128 rz = _mm_loadu_ps(&p2.rel.x), reach = _mm_loadu_ps(&p3.rel.x);
    _MM_TRANSPOSE4_PS(rx, ry, rz, reach);
    float* a0 = hot + 4 * size_t(p0.bodyA);
    float* a1 = hot + 4 * size_t(p1.bodyA);
    float* a2 = hot + 4 * size_t(p2.bodyA);
    float* a3 = hot + 4 * size_t(p3.bodyA);
    float* b0 = hot + 4 * size_t(p0.bodyB);
    float* b1 = hot + 4 * size_t(p1.bodyB);
    float* b2 = hot + 4 * size_t(p2.bodyB);
    float* b3 = hot + 4 * size_t(p3.bodyB);
    __m128 ax = _mm_loadu_ps(a0), ay = _mm_loadu_ps(a1), az = _mm_loadu_ps(a2), wa = _mm_loadu_ps(a3);
    _MM_TRANSPOSE4_PS(ax, ay, az, wa);
    __m128 bx = _mm_loadu_ps(b0), by = _mm_loadu_ps(b1), bz = _mm_loadu_ps(b2), wb = _mm_loadu_ps(b3);
    _MM_TRANSPOSE4_PS(bx, by, bz, wb);
    const __m128 dx = _mm_add_ps(_mm_sub_ps(bx, ax), rx);
    const __m128 dy = _mm_add_ps(_mm_sub_ps(by, ay), ry);
    const __m128 dz = _mm_add_ps(_mm_sub_ps(bz, az), rz);
    const __m128 dist2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128 sum = _mm_add_ps(wa, wb);
    // As in solvePair: a lane goes on unless w <= 0 or the overlap is a resting one.
    const __m128 pushedWithin = _mm_max_ps(_mm_sub_ps(reach, _mm_set1_ps(kRestingOverlap)), _mm_setzero_ps());
    const __m128 on = _mm_and_ps(_mm_cmpnle_ps(sum, _mm_setzero_ps()),
                                 _mm_cmpnge_ps(dist2, _mm_mul_ps(pushedWithin, pushedWithin)));
    const __m128 dist = _mm_sqrt_ps(dist2);
    const __m128 apart = _mm_cmpgt_ps(dist, _mm_set1_ps(1e-6f));
    const __m128 push = _mm_and_ps(on, apart);
    const int coincident = _mm_movemask_ps(_mm_andnot_ps(apart, on));
    if (_mm_movemask_ps(push) != 0) {
        const __m128 share = _mm_div_ps(_mm_sub_ps(reach, dist), _mm_mul_ps(dist, sum));
        const __m128 px = _mm_mul_ps(dx, share), py = _mm_mul_ps(dy, share), pz = _mm_mul_ps(dz, share);
        auto pick = [&](__m128 moved, __m128 kept) {
            return _mm_or_ps(_mm_and_ps(push, moved), _mm_andnot_ps(push, kept));
        };
        ax = pick(_mm_sub_ps(ax, _mm_mul_ps(px, wa)), ax);
        ay = pick(_mm_sub_ps(ay, _mm_mul_ps(py, wa)), ay);
        az = pick(_mm_sub_ps(az, _mm_mul_ps(pz, wa)), az);
        bx = pick(_mm_add_ps(bx, _mm_mul_ps(px, wb)), bx);
        by = pick(_mm_add_ps(by, _mm_mul_ps(py, wb)), by);
        bz = pick(_mm_add_ps(bz, _mm_mul_ps(pz, wb)), bz);
        _MM_TRANSPOSE4_PS(ax, ay, az, wa);
        _MM_TRANSPOSE4_PS(bx, by, bz, wb);
        // The lanes' bodies differ, but for the static world, which every lane leaves at zero.
        _mm_storeu_ps(a0, ax);
        _mm_storeu_ps(a1, ay);
        _mm_storeu_ps(a2, az);
        _mm_storeu_ps(a3, wa);
        _mm_storeu_ps(b0, bx);
        _mm_storeu_ps(b1, by);
        _mm_storeu_ps(b2, bz);
        _mm_storeu_ps(b3, wb);
    }
    // Coincident centres take solvePair's way out; no other lane touches their bodies.
    if (coincident != 0)
        for (int i = 0; i < 4; ++i)
            if (coincident & (1 << i)) solvePair(*pairs[i]);
#else
    for (int i = 0; i < 4; ++i) solvePair(*pairs[i]);
#endif
}

// Whether solvePair would leave both bodies where they are now: it returns before pushing.
bool PhysicsWorld::Impl::pushesNothing(const SolverPair& p) const {
    const BodyHot& ba = bodyHot[p.bodyA];
    const BodyHot& bb = bodyHot[p.bodyB];
    if (ba.invMass + bb.invMass <= 0) return true;
    if (p.reach >= 0) return sphereRests(p, ba, bb);
    return narrow(p.a, p.b).depth <= kRestingOverlap;
}

// Two spheres closer than their reach by no more than a resting overlap, or apart.
bool PhysicsWorld::Impl::sphereRests(const SolverPair& p, const BodyHot& ba, const BodyHot& bb) const {
    const Vec3 d = bb.position - ba.position + p.rel;
    const float pushedWithin = std::max(p.reach - kRestingOverlap, 0.0f);
    return d.lengthSquared() >= pushedWithin * pushedWithin;
}

void PhysicsWorld::Impl::solvePair(const SolverPair& p) {
    BodyHot& ba = bodyHot[p.bodyA];
    BodyHot& bb = bodyHot[p.bodyB];
    float wa = ba.invMass, wb = bb.invMass, w = wa + wb;
    if (w <= 0) return;
    Vec3 normal;
    float depth;
    if (p.reach >= 0) {
        if (sphereRests(p, ba, bb)) return;
        Vec3 d = bb.position - ba.position + p.rel;
        float dist2 = d.lengthSquared();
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
        if (ov.depth <= kRestingOverlap) return;
        normal = ov.normal;
        depth = ov.depth;
    }
    // Each side moves by its share of the overlap: share_a = m_b / (m_a + m_b).
    Vec3 push = normal * (depth / w);
    ba.position -= push * wa;
    bb.position += push * wb;
}

// On the calling thread, even with worker threads: the game reads and writes these objects on
// this thread between steps, and writing them from other cores hands each one's lines over twice
// (a match frame with 3000 packed pets took 0.75-0.95x the time with the write-back done here).
void PhysicsWorld::Impl::writeBack() {
    for (uint32_t b : readBodySlots) writeBody(b);
}

// A body that keeps its height is written back at the height it was read at: within the step
// the push-apart moves it in all three directions, as any body, and the height part is dropped.
void PhysicsWorld::Impl::writeBody(uint32_t b) {
    GameObject* o = bodyObject[b];
    if (!o || !(bodyHot[b].invMass > 0)) return;
    Vec3 p = bodyHot[b].position;
    if (bodyKeepsHeight[b]) p.y = bodyStart[b].y;
    if (p != bodyStart[b]) o->setPosition(p);
}

}  // namespace hr
