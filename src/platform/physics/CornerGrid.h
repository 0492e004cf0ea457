#pragma once
// The broad phase of footprints narrower than a cell (a field of pets): each footprint is filed
// once, under the cell that holds its low corner, so two footprints that overlap sit in the same
// cell or in neighbouring ones. The cells are sized to the widest footprint filed in a step, and
// only footprints up to a little wider than the typical one of the last step are taken, so a
// packed crowd has few footprints per cell and each is compared with a handful of others; a tree
// or a leader among the pets goes to the wide grid instead of making every cell larger.
// The occupied cells are kept sorted row by row (z, then x), which turns the neighbour walk into
// a merge of a row with the next and needs no hashing. The filed footprints are kept field by
// field, so the pair walk tests four neighbours with one comparison per field. Within a cell,
// footprints keep the order they were added in, and they must be added in increasing slot order.
// Capacity is kept from step to step, so a steady state allocates nothing.
//
// Footprints wider than the configured cell go to the HashGrid, which files a footprint in every
// cell it covers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "platform/physics/GridCell.h"

namespace hr::physics {

class CornerGrid {
public:
    // A footprint with its height range, so a pair is told apart without looking elsewhere.
    struct Item {
        float minX, minZ, maxX, maxZ, minY, maxY;
        uint32_t slot;
    };
    struct Cell {
        int32_t cz, cx;
        uint32_t first, end;  // its items' places in the filed order
    };

    // The largest cell, which decides what may be filed here.
    void setCellSize(float size);
    // The cell of the last finish(): the widest footprint filed then, with room for rounding.
    float cellSize() const { return cell_; }
    int32_t cellOf(float v) const { return cellNumber(v, invCell_); }

    // Whether a footprint may be filed here: narrower than the largest cell with room for
    // rounding and not much wider than the last step's typical one, and near enough to the
    // origin that the cell arithmetic keeps that room. Every footprint asked about counts
    // towards this step's typical width.
    bool fits(float minX, float minZ, float maxX, float maxZ) {
        float width;
        const bool taken = wouldFit(minX, minZ, maxX, maxZ, width);
        if (counts(width)) widths_.push_back(width);
        return taken;
    }
    // What fits() answers, without counting the footprint (a job of a shared reading asks so, and
    // hands the widths to count on to countWidths()); the typical width must be worked out first.
    bool wouldFit(float minX, float minZ, float maxX, float maxZ, float& width) const {
        constexpr float kReach = 4000.0f;  // largest cells from the origin
        width = std::max(maxX - minX, maxZ - minZ);
        return width <= widestTaken_ &&
               std::max(std::max(-minX, maxX), std::max(-minZ, maxZ)) * invMaxCell_ < kReach;
    }
    // Whether a footprint this wide counts towards the typical width.
    bool counts(float width) const { return width <= maxCell_ * kWidest; }
    void countWidths(const std::vector<float>& widths) {
        widths_.insert(widths_.end(), widths.begin(), widths.end());
    }

    // Starts a new filing; the typical width of the last one is worked out first if it still waits.
    void begin();
    // Footprints that fit, in increasing slot order.
    void add(uint32_t slot, float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
        raw_.push_back({minX, minZ, maxX, maxZ, minY, maxY, slot});
        widest_ = std::max(widest_, std::max(maxX - minX, maxZ - minZ));
    }
    void finish();
    // Works out, from the widths asked about in the last filing, what the next one takes. It waits
    // from finish() to here or to the next begin(), so a caller may do it while others walk the
    // grid: it touches nothing a walk or a look-up reads.
    void learnTypicalWidth();

    // Calls f(a, b) once for every two footprints whose boxes overlap (height included), with
    // a < b. Pairs come footprint
    // by footprint in row order: each with the later ones of its own cell and of the cell to its
    // right, then with those of the three cells of the next row that touch its cell.
    template <class F>
    void forEachOverlappingPair(F&& f) const {
        forEachOverlappingPair(0, cells_.size(), f);
    }
    // The same for the footprints of cells [firstCell, lastCell) of cells(): the pairs of
    // consecutive ranges, taken in order, are the pairs of the whole grid in order.
    template <class F>
    void forEachOverlappingPair(size_t firstCell, size_t lastCell, F&& f) const {
        forEachOverlappingItemPair(firstCell, lastCell, [&](uint32_t p, uint32_t q) {
            const uint32_t a = columns_.slot[p], b = columns_.slot[q];
            f(std::min(a, b), std::max(a, b));
        });
    }
    // The same pairs in the same order, named by their places in the filed order, either way round.
    template <class F>
    void forEachOverlappingItemPair(size_t firstCell, size_t lastCell, F&& f) const;

    // Calls f(slot, place) for every filed footprint, in the order they were added, with its
    // place in the filed order: a caller keeping what it reads per pair in filed order writes
    // each footprint once while reading its own data in slot order. From finish() to the next
    // begin().
    template <class F>
    void forEachFiled(F&& f) const {
        forEachFiled(0, count_, f);
    }
    // The same for the footprints added [from, to).
    template <class F>
    void forEachFiled(size_t from, size_t to, F&& f) const {
        for (size_t k = from; k < to; ++k) f(raw_[k].slot, placeOfAdded_[k]);
    }

    // Calls f(slot) for every footprint that overlaps the box on the ground, row by row.
    template <class F>
    void forEachOverlapping(float minX, float minZ, float maxX, float maxZ, F&& f) const;

    // Calls f(slot) for every footprint that may cover cell (cx, cz): those filed under it and
    // under the three cells below and to the left of it. A ray walking the cells uses it.
    template <class F>
    void forEachCovering(int32_t cx, int32_t cz, F&& f) const {
        for (int32_t z = cz - 1; z <= cz; ++z)
            forEachInRow(z, cx - 1, cx, [&](const Item& it) { f(it.slot); });
    }

    const std::vector<Cell>& cells() const { return cells_; }
    bool empty() const { return count_ == 0; }
    size_t entryCount() const { return count_; }
    // World-space x-z bounds of everything filed.
    float minX() const { return minX_; }
    float minZ() const { return minZ_; }
    float maxX() const { return maxX_; }
    float maxZ() const { return maxZ_; }

private:
    static constexpr float kWidest = 0.99f;  // of a cell
    // Of the last step's median width: what may still be filed here.
    static constexpr float kWiderThanTypical = 1.25f;
    // Cells never shrink below this share of the largest: far from the origin, cell numbers of
    // tiny cells would lose the room kept for rounding.
    static constexpr float kSmallestCell = 0.125f;

    static bool before(const Cell& c, int32_t cz, int32_t cx) {
        return c.cz < cz || (c.cz == cz && c.cx < cx);
    }
    static bool overlapsOnGround(const Item& a, const Item& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
    }
    static bool overlaps(const Item& a, const Item& b) {
        return overlapsOnGround(a, b) && a.minY <= b.maxY && b.minY <= a.maxY;
    }
    // Bit j set when overlaps(item a, item q + j), for j < 4: every comparison made, without a
    // branch (which of a packed crowd's neighbours overlap is a coin toss for the predictor).
    uint32_t overlapBits(uint32_t a, uint32_t q) const;
    // The item filed at place k.
    Item itemAt(uint32_t k) const {
        const Columns& c = columns_;
        return {c.minX[k], c.minZ[k], c.maxX[k], c.maxZ[k], c.minY[k], c.maxY[k], c.slot[k]};
    }
    // Items filed under the cells x0..x1 of row cz.
    template <class F>
    void forEachInRow(int32_t cz, int32_t x0, int32_t x1, F&& f) const;
    float medianWidth();
    void sortByColumnsThenRows(int32_t x0, int32_t z0, uint32_t width, uint32_t height);
    void sortSparse();
    void listCells();
    void listRows(int32_t z0, uint32_t height);

    float maxCell_ = 2.0f;
    float invMaxCell_ = 0.5f;
    float cell_ = 2.0f;
    float invCell_ = 0.5f;
    float widest_ = 0;
    float widestTaken_ = 2.0f * kWidest;
    std::vector<float> widths_;
    bool widthsWaiting_ = false;  // finish() has come, learnTypicalWidth() not yet
    float lastMedian_ = 0;        // of the widths of the filing before, once there was one
    // The footprints in the order added, and the cell of each apart: the sorts read only the
    // cells, which a packed field's footprints would spread over four times the memory.
    struct CellKey {
        int32_t cz, cx;
    };
    std::vector<Item> raw_;
    std::vector<CellKey> keys_;
    std::vector<uint32_t> counts_, byColumn_, order_;
    std::vector<uint32_t> placeOfAdded_;  // per footprint in the order added: its filed place
    // The filed footprints in row order, a vector per field, each with kPadding more entries so
    // that four can be read from any place.
    static constexpr uint32_t kPadding = 3;
    struct Columns {
        std::vector<float> minX, minZ, maxX, maxZ, minY, maxY;
        std::vector<uint32_t> slot;
    } columns_;
    uint32_t count_ = 0;
    std::vector<Cell> cells_;
    // Where each row's cells begin in cells_, from row rowZ0_ on, with one more entry closing the
    // last row; empty when the rows are spread too thin to list.
    std::vector<uint32_t> rowStart_;
    int32_t rowZ0_ = 0;
    float minX_ = 0, minZ_ = 0, maxX_ = 0, maxZ_ = 0;
};

inline uint32_t CornerGrid::overlapBits(uint32_t a, uint32_t q) const {
    const Columns& c = columns_;
#if defined(__SSE2__)
    auto le = [](__m128 x, __m128 y) { return _mm_cmple_ps(x, y); };
    __m128 m = _mm_and_ps(le(_mm_set1_ps(c.minX[a]), _mm_loadu_ps(&c.maxX[q])),
                          le(_mm_loadu_ps(&c.minX[q]), _mm_set1_ps(c.maxX[a])));
    m = _mm_and_ps(m, le(_mm_set1_ps(c.minZ[a]), _mm_loadu_ps(&c.maxZ[q])));
    m = _mm_and_ps(m, le(_mm_loadu_ps(&c.minZ[q]), _mm_set1_ps(c.maxZ[a])));
    m = _mm_and_ps(m, le(_mm_set1_ps(c.minY[a]), _mm_loadu_ps(&c.maxY[q])));
    m = _mm_and_ps(m, le(_mm_loadu_ps(&c.minY[q]), _mm_set1_ps(c.maxY[a])));
    return uint32_t(_mm_movemask_ps(m));
#else
    uint32_t bits = 0;
    for (uint32_t j = 0; j < 4; ++j) {
        const uint32_t b = q + j;
        bits |= (uint32_t(c.minX[a] <= c.maxX[b]) & uint32_t(c.minX[b] <= c.maxX[a]) &
                 uint32_t(c.minZ[a] <= c.maxZ[b]) & uint32_t(c.minZ[b] <= c.maxZ[a]) &
                 uint32_t(c.minY[a] <= c.maxY[b]) & uint32_t(c.minY[b] <= c.maxY[a]))
                << j;
    }
    return bits;
#endif
}

template <class F>
void CornerGrid::forEachOverlappingItemPair(size_t firstCell, size_t lastCell, F&& f) const {
    const size_t n = cells_.size();
    // A packed crowd's runs of candidates are a few long: the tests go four at a time, noting the
    // hits, and the hits are handed out in order after.
    constexpr uint32_t kHits = 512;
    uint64_t found[kHits];
    uint32_t hits = 0;
    auto handOut = [&] {
        for (uint32_t h = 0; h < hits; ++h) f(uint32_t(found[h] >> 32), uint32_t(found[h]));
        hits = 0;
    };
    auto test = [&](uint32_t p, uint32_t first, uint32_t last) {
        const uint64_t high = uint64_t(p) << 32;
        for (uint32_t q = first; q < last; q += 4) {
            if (hits + 4 > kHits) handOut();
            // Past `last` are other cells' footprints (or the padding): read, but never taken.
            const uint32_t left = last - q;
            const uint32_t bits = overlapBits(p, q) & ((1u << std::min(left, 4u)) - 1u);
            for (uint32_t j = 0; j < 4; ++j) {
                found[hits] = high | (q + j);
                hits += (bits >> j) & 1;
            }
        }
    };
    size_t below = firstCell;  // the first cell of the next row not left of the current cell's reach
    for (size_t k = firstCell; k < lastCell; ++k) {
        const Cell& c = cells_[k];
        // Sorted by row and column, a cell and the one to its right are neighbours in the list,
        // and so are the up to three cells of the next row that touch it: each footprint meets
        // two runs of items.
        uint32_t sameEnd = c.end;
        if (k + 1 < n && cells_[k + 1].cz == c.cz && cells_[k + 1].cx == c.cx + 1)
            sameEnd = cells_[k + 1].end;
        while (below < n && before(cells_[below], c.cz + 1, c.cx - 1)) ++below;
        uint32_t nextFirst = 0, nextEnd = 0;
        if (below < n && cells_[below].cz == c.cz + 1 && cells_[below].cx <= c.cx + 1) {
            size_t m = below;
            while (m + 1 < n && cells_[m + 1].cz == c.cz + 1 && cells_[m + 1].cx <= c.cx + 1) ++m;
            nextFirst = cells_[below].first;
            nextEnd = cells_[m].end;
        }
        for (uint32_t p = c.first; p < c.end; ++p) {
            test(p, p + 1, sameEnd);
            test(p, nextFirst, nextEnd);
        }
    }
    handOut();
}

template <class F>
void CornerGrid::forEachInRow(int32_t cz, int32_t x0, int32_t x1, F&& f) const {
    const Cell* first = cells_.data();
    size_t count = cells_.size();
    if (!rowStart_.empty()) {
        // The row's own cells, then its first one not left of x0.
        if (cz < rowZ0_ || int64_t(cz) - rowZ0_ + 1 >= int64_t(rowStart_.size())) return;
        const size_t row = size_t(int64_t(cz) - rowZ0_);
        first += rowStart_[row];
        count = rowStart_[row + 1] - rowStart_[row];
        while (count > 1) {
            const size_t half = count / 2;
            first = first[half - 1].cx < x0 ? first + half : first;
            count -= half;
        }
        if (count == 1 && first->cx < x0) ++first;
    } else {
        first = std::lower_bound(
            first, first + count, std::pair{cz, x0},
            [](const Cell& c, std::pair<int32_t, int32_t> key) { return before(c, key.first, key.second); });
    }
    const Cell* end = cells_.data() + cells_.size();
    for (const Cell* c = first; c != end && c->cz == cz && c->cx <= x1; ++c)
        for (uint32_t k = c->first; k < c->end; ++k) f(itemAt(k));
}

template <class F>
void CornerGrid::forEachOverlapping(float minX, float minZ, float maxX, float maxZ, F&& f) const {
    if (count_ == 0) return;
    const Item box{minX, minZ, maxX, maxZ, 0, 0, 0};
    // A filed footprint is narrower than a cell, so its low corner lies at most one cell before
    // the box's.
    const int32_t x0 = cellOf(minX) - 1, x1 = cellOf(maxX), z0 = cellOf(minZ) - 1, z1 = cellOf(maxZ);
    for (int32_t cz = z0; cz <= z1; ++cz)
        forEachInRow(cz, x0, x1, [&](const Item& it) {
            if (overlapsOnGround(it, box)) f(it.slot);
        });
}

}  // namespace hr::physics
