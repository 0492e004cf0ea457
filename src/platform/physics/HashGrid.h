#pragma once
// The broad phase: a uniform grid over the ground plane (x-z), stored as a hash of cell
// coordinates so the field can be any size. Each step it is rebuilt from scratch with a counting
// sort into flat arrays whose capacity is kept, so a steady state allocates nothing. A footprint is
// registered in every cell it covers; within one cell, entries keep the order they were added in.
// Footprints must be added in increasing slot order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/GridCell.h"

namespace hr::physics {

template <class Grid, class F>
void walkGridRay(const Grid& grid, float ox, float oz, float dx, float dz, float t0, float t1, F&& f);

class HashGrid {
public:
    struct Entry {
        int32_t cx, cz;  // the cell
        int32_t x0, z0;  // the first cell of the footprint
        uint32_t slot;
        float minX, minZ, maxX, maxZ;
    };

    void setCellSize(float size);
    float cellSize() const { return cell_; }
    // Cell coordinate of a world coordinate, clamped so far-off values stay in range.
    int32_t cellOf(float v) const { return cellNumber(v, invCell_); }

    // Whether a footprint covers at most `maxCells` cells.
    bool fits(float minX, float minZ, float maxX, float maxZ, uint32_t maxCells) const;

    void begin();
    // Registers `slot` in every cell the footprint covers. Returns false (and registers nothing)
    // when that would take more than `maxCells` cells: such large shapes are handled apart.
    bool add(uint32_t slot, float minX, float minZ, float maxX, float maxZ, uint32_t maxCells);
    void finish();

    // Calls f(a, b) once for every two footprints that overlap, with a < b. Pairs come cell by
    // cell, so neighbours in space follow each other.
    template <class F>
    void forEachOverlappingPair(F&& f) const;

    // Where forEachOverlappingPair hands out a pair: pairs come in the order of their places.
    struct PairPlace {
        uint32_t bucket, a;
        int32_t cz, cx;  // the cell holding the low corner of the two footprints' common area
        uint32_t b;
        bool operator<(const PairPlace& o) const {
            if (bucket != o.bucket) return bucket < o.bucket;
            if (a != o.a) return a < o.a;
            if (cz != o.cz) return cz < o.cz;
            if (cx != o.cx) return cx < o.cx;
            return b < o.b;
        }
    };
    // The place of the pair of footprints a < b, which overlap, in a grid of this cell size
    // holding `entries` entries in all, without filing anything: a few pairs among many
    // footprints are put in the grid's order by sorting their places.
    PairPlace placeOfPair(uint32_t a, float aMinX, float aMinZ, uint32_t b, float bMinX, float bMinZ,
                          size_t entries) const {
        const int32_t cx = std::max(cellOf(aMinX), cellOf(bMinX)),
                      cz = std::max(cellOf(aMinZ), cellOf(bMinZ));
        return {hashCell(cx, cz) & (bucketsFor(entries) - 1), a, cz, cx, b};
    }
    // The cells a footprint covers: the entries add() makes for it.
    size_t cellsCovered(float minX, float minZ, float maxX, float maxZ) const {
        return size_t(int64_t(cellOf(maxX)) - cellOf(minX) + 1) *
               size_t(int64_t(cellOf(maxZ)) - cellOf(minZ) + 1);
    }

    // Calls f(entry) for every registered cell of every footprint, cell by cell.
    template <class F>
    void forEachEntry(F&& f) const {
        for (const Entry& e : sorted_) f(e);
    }

    // Calls f(entry) for each entry of the cell, in the order they were added.
    template <class F>
    void forEachEntryInCell(int32_t cx, int32_t cz, F&& f) const {
        if (sorted_.empty()) return;
        uint32_t b = bucketOf(cx, cz);
        for (uint32_t k = start_[b], end = start_[b + 1]; k < end; ++k) {
            const Entry& e = sorted_[k];
            if (e.cx == cx && e.cz == cz) f(e);
        }
    }

    // Calls f(entry) once for every footprint that overlaps the given one, cell by cell: a
    // footprint met in several cells is taken in the cell holding the low corner of the common area.
    template <class F>
    void forEachOverlapping(float minX, float minZ, float maxX, float maxZ, F&& f) const {
        if (sorted_.empty()) return;
        const int32_t x0 = cellOf(minX), x1 = cellOf(maxX), z0 = cellOf(minZ), z1 = cellOf(maxZ);
        for (int32_t cz = z0; cz <= z1; ++cz)
            for (int32_t cx = x0; cx <= x1; ++cx)
                forEachEntryInCell(cx, cz, [&](const Entry& r) {
                    if (minX > r.maxX || r.minX > maxX || minZ > r.maxZ || r.minZ > maxZ) return;
                    if (std::max(x0, r.x0) != cx || std::max(z0, r.z0) != cz) return;
                    f(r);
                });
    }

    // Calls f(slot) for each entry of the cell, in the order they were added.
    template <class F>
    void forEachInCell(int32_t cx, int32_t cz, F&& f) const {
        forEachEntryInCell(cx, cz, [&](const Entry& e) { f(e.slot); });
    }

    // Visits the cells a ray crosses between t0 and t1, nearest first (see walkGridRay).
    template <class F>
    void walkRay(float ox, float oz, float dx, float dz, float t0, float t1, F&& f) const {
        walkGridRay(*this, ox, oz, dx, dz, t0, t1, f);
    }

    bool empty() const { return sorted_.empty(); }
    size_t entryCount() const { return sorted_.size(); }
    // World-space x-z bounds of everything registered.
    float minX() const { return minX_; }
    float minZ() const { return minZ_; }
    float maxX() const { return maxX_; }
    float maxZ() const { return maxZ_; }

private:
    static uint32_t hashCell(int32_t cx, int32_t cz) {
        uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return h;
    }
    // About two buckets per entry keeps the chains short; a power of two, at least 64.
    static uint32_t bucketsFor(size_t entries) {
        uint32_t buckets = 64;
        while (buckets < 2 * entries) buckets <<= 1;
        return buckets;
    }
    uint32_t bucketOf(int32_t cx, int32_t cz) const { return hashCell(cx, cz) & mask_; }

    float cell_ = 2.0f;
    float invCell_ = 0.5f;
    uint32_t mask_ = 0;
    std::vector<Entry> raw_;
    std::vector<uint32_t> rawBucket_;
    std::vector<Entry> sorted_;
    std::vector<uint32_t> start_;
    float minX_ = 0, minZ_ = 0, maxX_ = 0, maxZ_ = 0;
};

template <class F>
void HashGrid::forEachOverlappingPair(F&& f) const {
    if (sorted_.empty()) return;
    for (uint32_t b = 0; b <= mask_; ++b) {
        const Entry* first = sorted_.data() + start_[b];
        const Entry* last = sorted_.data() + start_[b + 1];
        for (const Entry* p = first; p < last; ++p)
            for (const Entry* q = p + 1; q < last; ++q) {
                if (q->cx != p->cx || q->cz != p->cz) continue;  // another cell in the same bucket
                if (p->minX > q->maxX || q->minX > p->maxX || p->minZ > q->maxZ || q->minZ > p->maxZ)
                    continue;
                // Two footprints can share several cells: take the pair only in the cell that holds
                // the low corner of their common area.
                if (std::max(p->x0, q->x0) != p->cx || std::max(p->z0, q->z0) != p->cz) continue;
                f(p->slot, q->slot);
            }
    }
}

// Visits the cells of `grid` (anything with cellOf and cellSize) that a ray crosses between t0
// and t1, nearest first: f(cx, cz, tExit) gets the ray parameter where the ray leaves the cell and
// returns false to stop. (ox, oz) and (dx, dz) are the x-z parts of the ray's origin and of its
// unit direction.
template <class Grid, class F>
void walkGridRay(const Grid& grid, float ox, float oz, float dx, float dz, float t0, float t1, F&& f) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float cell = grid.cellSize();
    float px = ox + dx * t0, pz = oz + dz * t0;
    int32_t cx = grid.cellOf(px), cz = grid.cellOf(pz);
    int32_t stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    int32_t stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    float tMaxX = kInf, tMaxZ = kInf, tDeltaX = kInf, tDeltaZ = kInf;
    if (stepX != 0) {
        float boundary = static_cast<float>(cx + (stepX > 0 ? 1 : 0)) * cell;
        tMaxX = t0 + (boundary - px) / dx;
        tDeltaX = cell / (dx > 0 ? dx : -dx);
    }
    if (stepZ != 0) {
        float boundary = static_cast<float>(cz + (stepZ > 0 ? 1 : 0)) * cell;
        tMaxZ = t0 + (boundary - pz) / dz;
        tDeltaZ = cell / (dz > 0 ? dz : -dz);
    }
    for (;;) {
        float tExit = tMaxX < tMaxZ ? tMaxX : tMaxZ;
        if (tExit > t1) tExit = t1;
        if (!f(cx, cz, tExit) || tExit >= t1) return;
        if (tMaxX < tMaxZ) {
            cx += stepX;
            tMaxX += tDeltaX;
        } else {
            cz += stepZ;
            tMaxZ += tDeltaZ;
        }
    }
}

}  // namespace hr::physics
