/*
 * Renders a fixed table of shapes into RGBA images. A lookup in kRecipes gives a size and a shape
 * function, and paint samples that function inside each pixel and averages the answers into a grey
 * level and an alpha. The name list, single drawing and registration all read the same table, so
 * they cannot disagree. Shapes work in unit coordinates and keep no state.
 */
#include "scenes/BuiltinSprites.h"

#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/core/Math.h"

namespace hr {
namespace {

// What a shape says about one point: how opaque it is there and how bright (1 = white).
struct Ink {
    float alpha = 0;
    float lum = 1;
};
// A point in unit coordinates, y down. A plain function: the painter calls it 16 times a pixel.
using Shape = Ink (*)(Vec2);

constexpr int kSamples = 4;  // per axis, per pixel: 16 samples smooth the edges

ImageData paint(int w, int h, Shape shape) {
    ImageData img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float alpha = 0, lum = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis, evenly
                    // spread and never on a pixel border.
                    Vec2 p{(float(x) + (float(sx) + 0.5f) / kSamples) / float(w),
                           (float(y) + (float(sy) + 0.5f) / kSamples) / float(h)};
                    Ink ink = shape(p);
                    alpha += ink.alpha;
                    // Weighting by opacity keeps empty samples from darkening an edge. If 8 of 16
                    // samples have alpha 1 and lum 0.8, the sums are 8 and 6.4, so the grey is 204
                    // and the alpha byte 128.
                    lum += ink.alpha * ink.lum;
                }
            uint8_t* px = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            float a = alpha / (kSamples * kSamples);
            // A pixel without ink becomes transparent white, which also avoids dividing by zero.
            auto l = static_cast<uint8_t>(std::lround(255.0f * (alpha > 0 ? lum / alpha : 1.0f)));
            px[0] = px[1] = px[2] = l;
            px[3] = static_cast<uint8_t>(std::lround(255.0f * std::clamp(a, 0.0f, 1.0f)));
        }
    return img;
}

float dist(Vec2 a, Vec2 b) { return (a - b).length(); }
bool inDisc(Vec2 p, Vec2 c, float r) { return dist(p, c) <= r; }

// Even-odd test: every edge crossing the horizontal line through p to its right flips the answer,
// so concave outlines work and corners may run in either direction.
bool inPolygon(Vec2 p, std::span<const Vec2> poly) {
    bool inside = false;
    const Vec2* v = poly.data();
    size_t n = poly.size();
    // j trails i and starts at the last corner, which closes the outline.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        // A horizontal edge fails the first comparison, so the division never meets a zero height.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside;
}
bool inPolygon(Vec2 p, std::initializer_list<Vec2> poly) {
    return inPolygon(p, std::span<const Vec2>(poly.begin(), poly.size()));
}

bool inRoundedRect(Vec2 p, Vec2 lo, Vec2 hi, float rx, float ry) {
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;
    // The clamp finds the nearest point of the inner rectangle. Beside a straight side one offset
    // is 0, so only the corners are rounded. Both radii must be above 0 because they are divisors.
    float cx = std::clamp(p.x, lo.x + rx, hi.x - rx), cy = std::clamp(p.y, lo.y + ry, hi.y - ry);
    float dx = (p.x - cx) / rx, dy = (p.y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

Ink solid(bool in, float lum = 1) { return in ? Ink{1, lum} : Ink{0, 1}; }

bool inStar(Vec2 p, Vec2 c, float outer, float inner) {
    // Ten corners alternating between the points and the notches, the first point straight up.
    Vec2 corners[10];
    for (int k = 0; k < 10; ++k) {
        float a = kPi * float(k) / 5.0f;
        float r = k % 2 == 0 ? outer : inner;
        // The cosine is subtracted because y runs down: k = 0 gives (c.x, c.y - outer), and k = 1
        // lies 36 degrees clockwise at the inner radius.
        corners[k] = {c.x + std::sin(a) * r, c.y - std::cos(a) * r};
    }
    return inPolygon(p, std::span<const Vec2>(corners));
}

Ink circle(Vec2 p) { return solid(inDisc(p, {0.5f, 0.5f}, 0.47f)); }

Ink ring(Vec2 p) {
    float d = dist(p, {0.5f, 0.5f});
    return solid(d <= 0.47f && d >= 0.35f);
}

Ink rounded(Vec2 p) {
    // The image is twice as wide as high, so the corner radius differs per axis in unit terms.
    return solid(inRoundedRect(p, {0.01f, 0.02f}, {0.99f, 0.98f}, 0.19f, 0.38f));
}

Ink arrow(Vec2 p) {
    return solid(inPolygon(p, {{0.5f, 0.05f},
                               {0.93f, 0.5f},
                               {0.67f, 0.5f},
                               {0.67f, 0.94f},
                               {0.33f, 0.94f},
                               {0.33f, 0.5f},
                               {0.07f, 0.5f}}));
}

Ink joystickBase(Vec2 p) {
    float d = dist(p, {0.5f, 0.5f});
    if (d > 0.48f) return {};
    // The rim is nearly opaque and the middle faint, so the scene shows through the base.
    if (d >= 0.42f) return {0.9f, 1};
    return {0.3f, 1};
}

Ink joystickStick(Vec2 p) {
    float d = dist(p, {0.5f, 0.5f});
    if (d > 0.46f) return {};
    // A soft highlight toward the top left makes the knob read as round.
    float h = dist(p, {0.4f, 0.38f});
    // Outside 0.41 lies a flat grey rim. Inside, brightness falls with distance from the
    // highlight: h = 0.2 gives 0.96, and from about 0.42 on it stays at 0.86.
    float lum = d > 0.41f ? 0.82f : std::clamp(1.05f - h * 0.45f, 0.86f, 1.0f);
    return {1, lum};
}

Ink iconSpeed(Vec2 p) {
    return solid(inPolygon(
        p, {{0.62f, 0.04f}, {0.17f, 0.57f}, {0.46f, 0.57f}, {0.37f, 0.96f}, {0.84f, 0.40f}, {0.55f, 0.40f}}));
}

bool inShield(Vec2 p, float shrink) {
    Vec2 c{0.5f, 0.5f};
    // Enlarging the offset from the centre tests p against a smaller shield: with shrink 0.72, x =
    // 0.75 is tested as about 0.85.
    Vec2 q = c + (p - c) * (1.0f / shrink);
    // The sides run straight down to 0.48, then curve in as an ellipse that closes at 0.95; max
    // keeps the root's argument from going negative below that.
    float half =
        q.y < 0.48f ? 0.36f : 0.36f * std::sqrt(std::max(0.0f, 1 - std::pow((q.y - 0.48f) / 0.47f, 2.0f)));
    float top = 0.08f + 0.05f * (std::fabs(q.x - 0.5f) / 0.36f);
    return q.y >= top && q.y <= 0.95f && std::fabs(q.x - 0.5f) <= half;
}

Ink iconShield(Vec2 p) {
    if (!inShield(p, 1.0f)) return {};
    return {1, inShield(p, 0.72f) ? 1.0f : 0.78f};
}

bool inFigure(Vec2 p, float cx, float top, float s) {
    bool head = inDisc(p, {cx, top + 0.13f * s}, 0.13f * s);
    // The extra y limit cuts off the rounded bottom, leaving flat-based shoulders.
    bool body = inRoundedRect(p, {cx - 0.2f * s, top + 0.3f * s}, {cx + 0.2f * s, top + 0.62f * s}, 0.16f * s,
                              0.16f * s) &&
                p.y <= top + 0.56f * s;
    return head || body;
}

Ink iconCrowd(Vec2 p) {
    // The front figure is tested first so that it stays bright where it overlaps the grey ones.
    if (inFigure(p, 0.5f, 0.3f, 1.05f)) return {1, 1};
    if (inFigure(p, 0.24f, 0.18f, 0.8f) || inFigure(p, 0.76f, 0.18f, 0.8f)) return {1, 0.78f};
    return {};
}

Ink crown(Vec2 p) {
    bool band = inRoundedRect(p, {0.14f, 0.64f}, {0.86f, 0.84f}, 0.04f, 0.04f);
    bool spikes = inPolygon(p, {{0.14f, 0.66f},
                                {0.14f, 0.3f},
                                {0.33f, 0.5f},
                                {0.5f, 0.22f},
                                {0.67f, 0.5f},
                                {0.86f, 0.3f},
                                {0.86f, 0.66f}});
    bool balls = inDisc(p, {0.14f, 0.28f}, 0.065f) || inDisc(p, {0.5f, 0.19f}, 0.07f) ||
                 inDisc(p, {0.86f, 0.28f}, 0.065f);
    // The band overlaps the foot of the spikes and has to win there to keep its darker grey.
    if (band) return {1, 0.85f};
    return solid(spikes || balls);
}

Ink star(Vec2 p) { return solid(inStar(p, {0.5f, 0.54f}, 0.47f, 0.2f)); }

Ink coin(Vec2 p) {
    float d = dist(p, {0.5f, 0.5f});
    if (d > 0.47f) return {};
    if (d > 0.38f) return {1, 0.8f};
    if (inStar(p, {0.5f, 0.52f}, 0.24f, 0.1f)) return {1, 0.8f};
    return {1, 1};
}

struct Recipe {
    std::string_view name;
    int width, height;
    Ink (*shape)(Vec2);
};

// A new sprite needs only a shape function and a row here. Names must outlive the program's use of
// them, as string literals do, because views of them are handed out.
const Recipe kRecipes[] = {
    {"circle", 128, 128, circle},
    {"ring", 128, 128, ring},
    {"rounded", 256, 128, rounded},
    {"arrow", 128, 128, arrow},
    {"joystick_base", 256, 256, joystickBase},
    {"joystick_stick", 128, 128, joystickStick},
    {"icon_speed", 128, 128, iconSpeed},
    {"icon_shield", 128, 128, iconShield},
    {"icon_crowd", 128, 128, iconCrowd},
    {"crown", 128, 128, crown},
    {"star", 128, 128, star},
    {"coin", 128, 128, coin},
};

}  // namespace

const std::vector<std::string_view>& builtinSpriteNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Recipe& r : kRecipes) n.push_back(r.name);
        return n;
    }();
    return names;
}

ImageData drawBuiltinSprite(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return paint(r.width, r.height, r.shape);
    return {};
}

void registerBuiltinSprites() {
    for (const Recipe& r : kRecipes)
        if (SpriteLibrary::find(r.name) == 0)
            SpriteLibrary::add(std::string(r.name), paint(r.width, r.height, r.shape));
}

}  // namespace hr
