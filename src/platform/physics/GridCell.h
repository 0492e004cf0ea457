#pragma once
// The cell of a coordinate, shared by the grids of the broad phase.
#include <algorithm>
#include <cstdint>

namespace hr::physics {

// floor(v * invCell) as a cell number, clamped to +-2^30 so far-off values keep cell arithmetic
// clear of int overflow. Clamping first gives the same number (the bounds are whole), and within
// them truncation, one lower for a negative fraction, is the floor without the dozen
// instructions std::floor takes on processors without a rounding instruction.
inline int32_t cellNumber(float v, float invCell) {
    constexpr float kMaxCell = 1073741824.0f;  // 2^30
    const float t = std::clamp(v * invCell, -kMaxCell, kMaxCell);
    const int32_t truncated = static_cast<int32_t>(t);
    return truncated - (static_cast<float>(truncated) > t ? 1 : 0);
}

}  // namespace hr::physics
