#include "platform/physics/CornerGrid.h"

#include <cmath>

namespace hr::physics {

namespace {
// Counting sorts are used while a column or row count stays within this many per footprint (plus
// a floor); a field spread thinner is sorted by comparison.
constexpr uint64_t kCountsPerItem = 16;
constexpr uint64_t kMinCounts = 4096;
}  // namespace

void CornerGrid::setCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    learnTypicalWidth();  // from the last filing, under the cell it was filed with
    maxCell_ = cell_ = size;
    invMaxCell_ = invCell_ = 1.0f / size;
    widestTaken_ = size * kWidest;
}

void CornerGrid::begin() {
    learnTypicalWidth();
    raw_.clear();
    widths_.clear();
    widest_ = 0;
}

void CornerGrid::finish() {
    widthsWaiting_ = true;
    count_ = 0;
    cells_.clear();
    rowStart_.clear();
    minX_ = minZ_ = std::numeric_limits<float>::max();
    maxX_ = maxZ_ = std::numeric_limits<float>::lowest();
    if (raw_.empty()) return;
    cell_ = std::clamp(widest_ / kWidest, maxCell_ * kSmallestCell, maxCell_);
    invCell_ = 1.0f / cell_;
    int32_t x0 = std::numeric_limits<int32_t>::max(), x1 = std::numeric_limits<int32_t>::min();
    int32_t z0 = x0, z1 = x1;
    // Kept in locals while the footprints are written, which the compiler cannot tell apart from
    // the members.
    float minX = minX_, minZ = minZ_, maxX = maxX_, maxZ = maxZ_;
    keys_.resize(raw_.size());
    for (size_t k = 0; k < raw_.size(); ++k) {
        const Item& r = raw_[k];
        const int32_t cx = cellOf(r.minX), cz = cellOf(r.minZ);
        keys_[k] = {cz, cx};
        x0 = std::min(x0, cx), x1 = std::max(x1, cx);
        z0 = std::min(z0, cz), z1 = std::max(z1, cz);
        minX = std::min(minX, r.minX), maxX = std::max(maxX, r.maxX);
        minZ = std::min(minZ, r.minZ), maxZ = std::max(maxZ, r.maxZ);
    }
    minX_ = minX, minZ_ = minZ, maxX_ = maxX, maxZ_ = maxZ;
    const uint64_t width = uint64_t(int64_t(x1) - x0 + 1), height = uint64_t(int64_t(z1) - z0 + 1);
    const uint64_t most = std::max<uint64_t>(kMinCounts, kCountsPerItem * raw_.size());
    if (width <= most && height <= most)
        sortByColumnsThenRows(x0, z0, uint32_t(width), uint32_t(height));
    else
        sortSparse();
    listCells();
    if (height <= most) listRows(z0, uint32_t(height));
}

// A look-up then finds its row at once and searches only that row's cells.
void CornerGrid::listRows(int32_t z0, uint32_t height) {
    rowZ0_ = z0;
    rowStart_.resize(size_t(height) + 1);
    size_t k = 0;
    for (uint32_t row = 0; row <= height; ++row) {
        while (k < cells_.size() && int64_t(cells_[k].cz) - z0 < int64_t(row)) ++k;
        rowStart_[row] = uint32_t(k);
    }
}

// The next step takes footprints up to a little wider than the median of those asked about in
// this one (all of them while there were none).
void CornerGrid::learnTypicalWidth() {
    if (!widthsWaiting_) return;
    widthsWaiting_ = false;
    widestTaken_ = maxCell_ * kWidest;
    if (!widths_.empty()) widestTaken_ = std::min(widestTaken_, medianWidth() * kWiderThanTypical);
    widths_.clear();
}

// The width nth_element would put in the middle. A field of pets of one size has few distinct
// widths (the same size, rounded at different places), so the last median mostly still is one:
// counting tells so in one pass, where the selection would shuffle every width.
float CornerGrid::medianWidth() {
    const size_t middle = widths_.size() / 2;
    if (lastMedian_ > 0) {
        size_t below = 0, upTo = 0;
        for (float w : widths_) {
            below += w < lastMedian_ ? 1 : 0;
            upTo += w <= lastMedian_ ? 1 : 0;
        }
        if (below <= middle && middle < upTo) return lastMedian_;
    }
    auto mid = widths_.begin() + std::ptrdiff_t(middle);
    std::nth_element(widths_.begin(), mid, widths_.end());
    lastMedian_ = *mid;
    return lastMedian_;
}

// Two stable counting sorts of the footprints' numbers, by column and then by row, leave them in
// row order with each cell's in the order they were added.
void CornerGrid::sortByColumnsThenRows(int32_t x0, int32_t z0, uint32_t width, uint32_t height) {
    const uint32_t n = uint32_t(raw_.size());
    byColumn_.resize(n);
    order_.resize(n);
    counts_.assign(size_t(width) + 1, 0);
    for (const CellKey& r : keys_) ++counts_[size_t(r.cx - x0) + 1];
    for (size_t c = 1; c <= width; ++c) counts_[c] += counts_[c - 1];
    for (uint32_t k = 0; k < n; ++k) byColumn_[counts_[size_t(keys_[k].cx - x0)]++] = k;
    counts_.assign(size_t(height) + 1, 0);
    for (const CellKey& r : keys_) ++counts_[size_t(r.cz - z0) + 1];
    for (size_t c = 1; c <= height; ++c) counts_[c] += counts_[c - 1];
    for (uint32_t k : byColumn_) order_[counts_[size_t(keys_[k].cz - z0)]++] = k;
}

void CornerGrid::sortSparse() {
    order_.resize(raw_.size());
    for (uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const CellKey &p = keys_[a], &q = keys_[b];
        return p.cz < q.cz || (p.cz == q.cz && p.cx < q.cx);
    });
}

// The footprints in sorted order become the items, and each run of one cell a cell.
void CornerGrid::listCells() {
    count_ = uint32_t(raw_.size());
    Columns& c = columns_;
    for (std::vector<float>* v : {&c.minX, &c.minZ, &c.maxX, &c.maxZ, &c.minY, &c.maxY})
        v->resize(count_ + kPadding);
    c.slot.resize(count_ + kPadding);
    placeOfAdded_.resize(count_);
    // Through plain pointers, and the current cell in locals: a cell's push_back would otherwise
    // make the compiler load every column's place again.
    float *minX = c.minX.data(), *minZ = c.minZ.data(), *maxX = c.maxX.data(), *maxZ = c.maxZ.data();
    float *minY = c.minY.data(), *maxY = c.maxY.data();
    uint32_t* slot = c.slot.data();
    uint32_t* placeOfAdded = placeOfAdded_.data();
    const Item* raw = raw_.data();
    const CellKey* keys = keys_.data();
    const uint32_t* order = order_.data();
    int32_t cz = 0, cx = 0;
    uint32_t first = 0;  // where the current cell's items begin
    for (uint32_t k = 0; k < count_; ++k) {
        const uint32_t added = order[k];
        placeOfAdded[added] = k;
        const Item& r = raw[added];
        const CellKey& key = keys[added];
        if (k > first && (key.cz != cz || key.cx != cx)) {
            cells_.push_back({cz, cx, first, k});
            first = k;
        }
        cz = key.cz;
        cx = key.cx;
        minX[k] = r.minX;
        minZ[k] = r.minZ;
        maxX[k] = r.maxX;
        maxZ[k] = r.maxZ;
        minY[k] = r.minY;
        maxY[k] = r.maxY;
        slot[k] = r.slot;
    }
    if (count_ > first) cells_.push_back({cz, cx, first, count_});
}

}  // namespace hr::physics
