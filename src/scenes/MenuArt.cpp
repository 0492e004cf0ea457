/*
 * Rasterises small pictures on the CPU from signed distance functions: negative inside a shape,
 * positive outside, zero on its edge. The helpers give distances for primitives and combine them,
 * and the public functions hand a finished formula to iconOnce or, for panels, sample a rounded
 * box directly. Both paths look the name up in SpriteLibrary first and add pixels only when it is
 * unknown, so a name must identify its picture completely. Icons are composed in a square from -1
 * to 1, panels in pixels.
 */
#include "scenes/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hr::menuart {
namespace {

constexpr float kPanelPixelsPerUnit = 220;  // about the menu's pixels per world unit on a phone
constexpr int kLongestPanelSide = 1024;     // pixels
constexpr int kIconPixels = 128;

// Signed distance (negative inside) in units of the image's half-size, for a point with x right
// and y up in [-1, 1].
using Shape = std::function<float(Vec2 p)>;

float circle(Vec2 p, Vec2 c, float r) { return (p - c).length() - r; }

float box(Vec2 p, Vec2 c, Vec2 half, float r = 0) {
    // q is measured from an inner box shrunk by r, and subtracting r at the end grows it back with
    // round corners. With half {0.62, 0.5} and r 0.1, the square corner itself gives q = (0.1,
    // 0.1) and a distance of 0.141 - 0.1 = 0.041, so it falls outside. Keep r no larger than
    // either half side.
    Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Convex polygon with corners counter-clockwise.
float convex(Vec2 p, const std::vector<Vec2>& pts) {
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 e = b - a;
        float len = e.length();
        // Points outward only for counter-clockwise corners: an edge running straight down gives
        // (-1, 0), to the left. Two equal neighbouring corners would make len zero.
        Vec2 n{e.y / len, -e.x / len};
        Vec2 ap = p - a;
        d = std::max(d, ap.x * n.x + ap.y * n.y);
    }
    // The largest distance to an edge line decides, so a point is inside only when it is behind
    // every edge. Beyond a corner this is less than the true distance, which keeps corners sharp
    // when the shape is grown.
    return d;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // h is the nearest point's position along the segment, 0 at a and 1 at b; clamping it produces
    // the round ends. The two ends must differ, or this divides by zero.
    float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return (pa - ba * h).length() - r;
}

float unite(float a, float b) { return std::min(a, b); }
// Removes b from a, so the order of the arguments matters.
float cut(float a, float b) { return std::max(a, -b); }

SpriteId iconOnce(const std::string& name, const Shape& shape) {
    // A known name returns at once without running the shape, so two different shapes must never
    // share a name.
    if (SpriteId id = SpriteLibrary::find(name)) return id;
    ImageData img;
    img.width = img.height = kIconPixels;
    // Every byte starts at 255 and the loop rewrites alpha alone, leaving the colour white up to
    // and beyond the edge.
    img.rgba.assign(size_t(kIconPixels) * size_t(kIconPixels) * 4, 255);
    const float half = 0.5f * float(kIconPixels);
    for (int y = 0; y < kIconPixels; ++y)
        for (int x = 0; x < kIconPixels; ++x) {
            // Samples pixel centres and flips y, because row 0 is the top of the image: there y is
            // (64 - 0.5) / 64 = 0.992.
            Vec2 p{(float(x) + 0.5f - half) / half, (half - float(y) - 0.5f) / half};
            // One pixel of soft edge.
            float a = std::clamp(0.5f - shape(p) * half, 0.0f, 1.0f);
            img.rgba[(size_t(y) * size_t(kIconPixels) + size_t(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(a * 255));
        }
    return SpriteLibrary::add(name, std::move(img));
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

SpriteId panel(Vec2 size, float cornerRadius, Color fill) {
    // The key holds hundredths of a unit and 8-bit colour, so sizes that round alike share one
    // sprite. A white 2 x 0.5 panel with radius 0.14 becomes
    // "menu_panel_200x50r14c255_255_255_255".
    const std::string name = "menu_panel_" + std::to_string(std::lround(size.x * 100)) + "x" +
                             std::to_string(std::lround(size.y * 100)) + "r" +
                             std::to_string(std::lround(cornerRadius * 100)) + "c" +
                             std::to_string(channel(fill.r)) + "_" + std::to_string(channel(fill.g)) + "_" +
                             std::to_string(channel(fill.b)) + "_" + std::to_string(channel(fill.a));
    if (SpriteId known = SpriteLibrary::find(name)) return known;
    const float longest = std::max(size.x, size.y);
    // Long panels lose resolution instead of exceeding the cap: 8 units would need 1760 pixels at
    // 220, so the density drops to 128. The 0.01 floor avoids dividing by zero.
    const float ppu = std::min(kPanelPixelsPerUnit, float(kLongestPanelSide) / std::max(longest, 0.01f));
    ImageData img;
    img.width = std::max(4, int(std::lround(size.x * ppu)));
    img.height = std::max(4, int(std::lround(size.y * ppu)));
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    // Capped at half the shorter side, as box needs; a larger request gives fully rounded ends.
    const float r = std::min(cornerRadius * ppu, 0.5f * float(std::min(img.width, img.height)));
    const Vec2 half{0.5f * float(img.width), 0.5f * float(img.height)};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // In pixels, so the distance below needs no scaling. Leaving y unflipped is harmless
            // because the shape is symmetric.
            Vec2 p{float(x) + 0.5f - half.x, float(y) + 0.5f - half.y};
            const float coverage = std::clamp(0.5f - box(p, {0, 0}, half, r), 0.0f, 1.0f);
            uint8_t* px = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            px[0] = channel(fill.r);
            px[1] = channel(fill.g);
            px[2] = channel(fill.b);
            // Only alpha carries the coverage; the colour stays at full strength in the
            // transparent corners.
            px[3] = channel(fill.a * coverage);
        }
    return SpriteLibrary::add(name, std::move(img));
}

SpriteId disc() {
    return iconOnce("menu_disc", [](Vec2 p) { return circle(p, {0, 0}, 0.94f); });
}

SpriteId giftIcon() {
    return iconOnce("menu_gift", [](Vec2 p) {
        float body = box(p, {0, -0.3f}, {0.68f, 0.52f}, 0.06f);
        float lid = box(p, {0, 0.3f}, {0.78f, 0.16f}, 0.05f);
        // Drawn as gaps, since a single-colour icon can show inner detail only through
        // transparency.
        float ribbons = unite(box(p, {0, -0.2f}, {0.09f, 0.7f}), box(p, {0, 0.3f}, {0.8f, 0.04f}));
        float boxes = cut(unite(body, lid), ribbons);
        // Lid and body overlap between y 0.14 and 0.22; this slit separates them. The bow joins
        // afterwards so that no cut touches it.
        boxes = cut(boxes, box(p, {0, 0.12f}, {0.8f, 0.035f}));
        float bow = unite(circle(p, {-0.26f, 0.64f}, 0.2f), circle(p, {0.26f, 0.64f}, 0.2f));
        bow = cut(bow, unite(circle(p, {-0.26f, 0.64f}, 0.08f), circle(p, {0.26f, 0.64f}, 0.08f)));
        return unite(boxes, bow);
    });
}

SpriteId speakerIcon() {
    return iconOnce("menu_speaker", [](Vec2 p) {
        float body = unite(box(p, {-0.55f, 0}, {0.2f, 0.24f}, 0.04f),
                           convex(p, {{-0.45f, 0.22f}, {-0.45f, -0.22f}, {0.05f, -0.62f}, {0.05f, 0.62f}}));
        auto wave = [&](float r) {
            float ringD = std::fabs(circle(p, {0.02f, 0}, r)) - 0.07f;
            // Keeps the part of the ring inside a wedge opening to the right, starting at x 0.18
            // on the axis and at 0.39 where y is 0.6.
            return std::max(ringD, -(p.x - 0.18f) + std::fabs(p.y) * 0.35f);
        };
        return unite(body, unite(wave(0.45f), wave(0.75f)));
    });
}

SpriteId lockIcon() {
    return iconOnce("menu_lock", [](Vec2 p) {
        float body = box(p, {0, -0.3f}, {0.62f, 0.5f}, 0.1f);
        float shackle = std::max(std::fabs(circle(p, {0, 0.25f}, 0.38f)) - 0.11f, -(p.y - 0.2f));
        // The half ring stops at y 0.2, level with the body's top; these posts continue it down to
        // 0.08 so the two overlap.
        shackle = unite(shackle,
                        unite(box(p, {-0.38f, 0.2f}, {0.11f, 0.12f}), box(p, {0.38f, 0.2f}, {0.11f, 0.12f})));
        float hole = unite(circle(p, {0, -0.22f}, 0.13f), box(p, {0, -0.42f}, {0.05f, 0.16f}));
        return unite(cut(body, hole), shackle);
    });
}

SpriteId playIcon() {
    return iconOnce("menu_play", [](Vec2 p) {
        // Subtracting 0.05 moves each side outward by that much, which carries the sharp tip from
        // x 0.75 to about 0.85.
        return convex(p, {{-0.5f, 0.72f}, {-0.5f, -0.72f}, {0.75f, 0}}) - 0.05f;
    });
}

SpriteId trophyIcon() {
    return iconOnce("menu_trophy", [](Vec2 p) {
        float cup = std::max(circle(p, {0, 0.3f}, 0.55f), p.y - 0.78f);
        cup = unite(cup, box(p, {0, 0.62f}, {0.55f, 0.16f}));
        float handles = std::max(unite(std::fabs(circle(p, {-0.58f, 0.45f}, 0.25f)) - 0.07f,
                                       std::fabs(circle(p, {0.58f, 0.45f}, 0.25f)) - 0.07f),
                                 -(std::fabs(p.x) - 0.5f));
        // Reaches from -0.64 to -0.2, overlapping both the foot and the cup's lowest point at
        // -0.25, so no gap shows.
        float stem = box(p, {0, -0.42f}, {0.1f, 0.22f});
        float foot = box(p, {0, -0.75f}, {0.45f, 0.12f}, 0.05f);
        return unite(unite(cup, handles), unite(stem, foot));
    });
}

SpriteId chevronIcon() {
    return iconOnce("menu_chevron", [](Vec2 p) {
        return unite(segment(p, {-0.3f, 0.6f}, {0.3f, 0}, 0.16f),
                     segment(p, {0.3f, 0}, {-0.3f, -0.6f}, 0.16f));
    });
}

SpriteId cartIcon() {
    return iconOnce("menu_cart", [](Vec2 p) {
        float basket = convex(p, {{-0.55f, 0.45f}, {-0.38f, -0.2f}, {0.55f, -0.2f}, {0.72f, 0.45f}});
        // The second stroke runs down past the basket to the base bar, and is all that connects
        // the two.
        float handle = unite(segment(p, {-0.9f, 0.7f}, {-0.62f, 0.7f}, 0.07f),
                             segment(p, {-0.62f, 0.7f}, {-0.4f, -0.3f}, 0.07f));
        float base = segment(p, {-0.4f, -0.38f}, {0.6f, -0.38f}, 0.07f);
        float wheels = unite(circle(p, {-0.28f, -0.68f}, 0.14f), circle(p, {0.45f, -0.68f}, 0.14f));
        return unite(unite(basket, handle), unite(base, wheels));
    });
}

SpriteId arrowUpIcon() {
    return iconOnce("menu_arrow_up", [](Vec2 p) {
        return unite(convex(p, {{0, 0.85f}, {-0.7f, 0.1f}, {0.7f, 0.1f}}),
                     box(p, {0, -0.35f}, {0.3f, 0.5f}, 0.05f));
    });
}

SpriteId pawIcon() {
    return iconOnce("menu_paw", [](Vec2 p) {
        float pad = box(p, {0, -0.35f}, {0.42f, 0.32f}, 0.3f);
        float toes = unite(unite(circle(p, {-0.58f, 0.12f}, 0.18f), circle(p, {-0.22f, 0.45f}, 0.19f)),
                           unite(circle(p, {0.22f, 0.45f}, 0.19f), circle(p, {0.58f, 0.12f}, 0.18f)));
        return unite(pad, toes);
    });
}

SpriteId heartIcon() {
    return iconOnce("menu_heart", [](Vec2 p) {
        float lobes = unite(circle(p, {-0.36f, 0.3f}, 0.42f), circle(p, {0.36f, 0.3f}, 0.42f));
        // The side corners lie almost on the lobes' outline, giving a smooth shoulder. The top
        // corner at 0.4 stays below the point where the lobes meet, about 0.52, so the notch
        // survives.
        float tip = convex(p, {{-0.76f, 0.18f}, {0, -0.85f}, {0.76f, 0.18f}, {0, 0.4f}});
        return unite(lobes, tip);
    });
}

SpriteId checkIcon() {
    return iconOnce("menu_check", [](Vec2 p) {
        // Both strokes share an end point and a radius, which makes the bend round and seamless.
        return unite(segment(p, {-0.6f, 0}, {-0.18f, -0.45f}, 0.14f),
                     segment(p, {-0.18f, -0.45f}, {0.65f, 0.5f}, 0.14f));
    });
}

}  // namespace hr::menuart
