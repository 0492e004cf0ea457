#pragma once
#include "platform/core/Math.h"

namespace hr {

// Axis-aligned box: centre and half extents.
struct Bounds {
    Vec3 center;
    Vec3 extents{0.5f, 0.5f, 0.5f};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

}  // namespace hr
