/*
 * Rasterises signed-distance shapes into white images whose alpha carries the shape. The public
 * functions hand a name, a size and a shape to drawOnce, which samples the shape at each pixel
 * centre on the first call and afterwards finds the finished sprite by name.
 */
#include "scenes/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hr::art {
namespace {

// Signed distance in pixels (negative inside) for a point given in pixels from the image centre,
// y up.
using Shape = std::function<float(Vec2 p)>;

SpriteId drawOnce(const std::string& name, int width, int height, const Shape& shape, float innerAlpha = 1.0f,
                  const Shape& fill = {}) {
    // The name alone is the key: a later call with another size or shape still gets the first
    // image.
    if (SpriteId id = SpriteLibrary::find(name)) return id;
    ImageData img;
    img.width = width;
    img.height = height;
    img.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vec2 p{float(x) + 0.5f - float(width) * 0.5f, float(height) * 0.5f - (float(y) + 0.5f)};
            // Alpha ramps over one pixel across the edge: distance -0.5 gives 1, 0 gives 0.5 and
            // +0.5 gives 0.
            float a = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            // Taking the larger alpha keeps the faint fill from brightening the outline where the
            // two overlap.
            if (fill) a = std::max(a, innerAlpha * std::clamp(0.5f - fill(p), 0.0f, 1.0f));
            size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
            img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
            img.rgba[i + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return SpriteLibrary::add(name, std::move(img));
}

float circle(Vec2 p, float r) { return p.length() - r; }

float roundedBox(Vec2 p, Vec2 half, float r) {
    Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Convex polygon, corners counter-clockwise: the largest distance past any edge.
float convex(Vec2 p, const std::vector<Vec2>& pts) {
    // Clockwise corners would turn the normals inward, and a repeated corner would divide by a
    // zero length.
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 e = b - a;
        float len = e.length();
        Vec2 n{e.y / len, -e.x / len};  // outward for counter-clockwise corners
        Vec2 ap = p - a;
        d = std::max(d, ap.x * n.x + ap.y * n.y);
    }
    return d;
}

}  // namespace

SpriteId discSprite() {
    return drawOnce("scene_disc", 64, 64, [](Vec2 p) { return circle(p, 30); });
}

SpriteId ringSprite() {
    // The outline covers radii 54 to 62; the fill ends at 56, under it, so no gap shows between
    // them.
    return drawOnce(
        "scene_ring", 128, 128, [](Vec2 p) { return std::fabs(circle(p, 58)) - 4; }, 0.25f,
        [](Vec2 p) { return circle(p, 56); });
}

SpriteId badgeSprite() {
    return drawOnce("scene_badge", 128, 64, [](Vec2 p) { return roundedBox(p, {62, 30}, 16); });
}

SpriteId stripeSprite() {
    return drawOnce("scene_stripe", 128, 16, [](Vec2 p) { return roundedBox(p, {62, 6}, 6); });
}

SpriteId speedIconSprite() {
    // Two convex halves of a lightning bolt.
    const std::vector<Vec2> upper{{6, 28}, {-14, -2}, {2, -2}, {14, 28}};
    const std::vector<Vec2> lower{{-2, 2}, {-10, -28}, {-6, -28}, {14, 2}};
    // The smaller distance joins the halves; convex() cannot describe the notched outline in one
    // piece.
    return drawOnce("scene_speed", 64, 64,
                    [=](Vec2 p) { return std::min(convex(p, upper), convex(p, lower)); });
}

SpriteId markerArrowSprite() {
    const std::vector<Vec2> head{{0, 124}, {-9, 107}, {9, 107}};
    return drawOnce("scene_marker_arrow", 256, 256, [=](Vec2 p) { return convex(p, head); });
}

}  // namespace hr::art
