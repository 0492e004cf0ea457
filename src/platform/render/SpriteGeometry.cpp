#include "platform/render/SpriteGeometry.h"

#include <cmath>

namespace hr {
namespace {

QuadVertex at(Vec2 p) { return {p, {p.x + 0.5f, 0.5f - p.y}}; }

// Where a ray from the centre at `angle` (0 = up, clockwise) leaves the unit square.
Vec2 edgePoint(float angle) {
    Vec2 d{std::sin(angle), std::cos(angle)};
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d * (0.5f / m);
}

}  // namespace

std::vector<QuadVertex> filledQuad(float fill, bool radial) {
    fill = clamp01(fill);
    std::vector<QuadVertex> out;
    if (fill <= 0) return out;
    if (!radial) {
        float r = -0.5f + fill;
        Vec2 a{-0.5f, -0.5f}, b{r, -0.5f}, c{r, 0.5f}, d{-0.5f, 0.5f};
        out = {at(a), at(b), at(c), at(a), at(c), at(d)};
        return out;
    }
    // A fan from the centre through every corner the pie passes, then the end of the arc.
    float end = fill * 2 * kPi;
    std::vector<float> angles{0};
    for (int k = 0; k < 4; ++k) {
        float corner = kPi * (0.25f + 0.5f * float(k));
        if (corner < end) angles.push_back(corner);
    }
    angles.push_back(end);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        out.push_back(at({0, 0}));
        out.push_back(at(edgePoint(angles[i])));
        out.push_back(at(edgePoint(angles[i + 1])));
    }
    return out;
}

}  // namespace hr
