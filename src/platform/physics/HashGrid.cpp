#include "platform/physics/HashGrid.h"

#include <algorithm>
#include <cmath>

namespace hr::physics {

void HashGrid::setCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    cell_ = size;
    invCell_ = 1.0f / size;
}

void HashGrid::begin() {
    raw_.clear();
    minX_ = minZ_ = std::numeric_limits<float>::max();
    maxX_ = maxZ_ = std::numeric_limits<float>::lowest();
}

bool HashGrid::fits(float minX, float minZ, float maxX, float maxZ, uint32_t maxCells) const {
    // A footprint covers at most its size in cells plus one along each axis (plus a little for
    // rounding): a small one is known to fit without working out its cells.
    const float w = (maxX - minX) * invCell_ + 2.5f, h = (maxZ - minZ) * invCell_ + 2.5f;
    if (w * h <= float(maxCells)) return true;
    int32_t x0 = cellOf(minX), x1 = cellOf(maxX), z0 = cellOf(minZ), z1 = cellOf(maxZ);
    return (int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1) <= int64_t(maxCells);
}

bool HashGrid::add(uint32_t slot, float minX, float minZ, float maxX, float maxZ, uint32_t maxCells) {
    if (!fits(minX, minZ, maxX, maxZ, maxCells)) return false;
    int32_t x0 = cellOf(minX), x1 = cellOf(maxX), z0 = cellOf(minZ), z1 = cellOf(maxZ);
    for (int32_t cz = z0; cz <= z1; ++cz)
        for (int32_t cx = x0; cx <= x1; ++cx) raw_.push_back({cx, cz, x0, z0, slot, minX, minZ, maxX, maxZ});
    minX_ = std::min(minX_, minX);
    minZ_ = std::min(minZ_, minZ);
    maxX_ = std::max(maxX_, maxX);
    maxZ_ = std::max(maxZ_, maxZ);
    return true;
}

void HashGrid::finish() {
    size_t n = raw_.size();
    sorted_.resize(n);
    if (n == 0) return;
    const uint32_t buckets = bucketsFor(n);
    mask_ = buckets - 1;
    start_.assign(buckets + 1, 0);
    rawBucket_.resize(n);
    for (size_t k = 0; k < n; ++k) {
        uint32_t b = bucketOf(raw_[k].cx, raw_[k].cz);
        rawBucket_[k] = b;
        ++start_[b];
    }
    // Running totals make start_[b] the end of bucket b; filling from the back with decrementing
    // ends then leaves it at the bucket's start, and keeps each bucket in insertion order.
    for (uint32_t b = 1; b < buckets; ++b) start_[b] += start_[b - 1];
    start_[buckets] = static_cast<uint32_t>(n);
    for (size_t k = n; k-- > 0;) sorted_[--start_[rawBucket_[k]]] = raw_[k];
}

}  // namespace hr::physics
