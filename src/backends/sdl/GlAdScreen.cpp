// The ads network's screen drawn over the game's picture: the banner strip at the bottom and a
// full-screen ad with its title, countdown, progress bar and close button. Drawn in pixels, after
// every camera, with the same textured-quad stream as sprites and texts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "backends/sdl/GlRenderer.h"
#include "platform/services/AdScreen.h"

namespace hr {
namespace {

// Column-major projection of pixel coordinates (origin bottom left) onto the screen.
Mat4 pixelProjection(int width, int height) {
    // Maps 0..width and 0..height onto -1..1; at width 800, x 600 becomes 600 * 2 / 800 - 1 = 0.5.
    // The max keeps a zero-sized window from dividing by zero.
    Mat4 m{};
    m[0] = 2.0f / float(std::max(width, 1));
    m[5] = 2.0f / float(std::max(height, 1));
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = -1.0f;
    m[15] = 1.0f;
    return m;
}

Mat4 translation(float x, float y) {
    Mat4 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    m[12] = x;
    m[13] = y;
    return m;
}

constexpr Color kBannerColor{0.13f, 0.16f, 0.30f, 0.96f};
constexpr Color kBannerAccent{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Color kAdBackground{0.05f, 0.05f, 0.08f, 1.0f};
constexpr Color kVideoPanel{0.16f, 0.36f, 0.62f, 1.0f};
constexpr Color kInterstitialPanel{0.55f, 0.22f, 0.45f, 1.0f};
constexpr Color kProgressTrack{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Color kProgressFill{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Color kCloseColor{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Color kCloseMark{0.10f, 0.10f, 0.14f, 1.0f};

}  // namespace

void GlRenderer::addPixelRect(float x0, float y0, float x1, float y1, Color color, bool rounded) {
    // addSprite centres its quad on the model's origin, so the corners become a midpoint and a
    // size. If the atlas lacks the rounded image, the quad comes out as a plain rectangle.
    const Mat4 model = translation((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    // Sprite 0 is no image: a plain quad of the colour.
    addSprite(model, rounded ? roundedSprite_ : SpriteId(0), color, {x1 - x0, y1 - y0}, 1.0f, false, true);
}

// Needs an earlier render(): the atlas, the sprite rectangles and the viewport are set up there,
// not here. It reuses the quad lists of the last camera, whose contents have been drawn by then.
void GlRenderer::drawAdScreen(const AdScreenView& v, int width, int height) {
    if (!ready_) return;
    const bool fullScreen = v.fullScreen != AdScreenView::FullScreen::None;
    if (!fullScreen && !v.bannerShown) return;
    quadVertices_.clear();
    quadItems_.clear();
    const float w = float(width), h = float(height);
    // Text and bar sizes follow the short side, so 720x1280 and 1280x720 both give a unit of 36
    // pixels.
    const float unit = std::min(w, h) / 20.0f;  // one twentieth of the short side

    if (fullScreen) {
        const bool video = v.fullScreen == AdScreenView::FullScreen::RewardedVideo;
        addPixelRect(0, 0, w, h, kAdBackground, false);
        // The "video": a panel whose inner band sweeps across as the ad plays.
        const float px0 = w * 0.08f, px1 = w * 0.92f, py0 = h * 0.32f, py1 = h * 0.72f;
        addPixelRect(px0, py0, px1, py1, video ? kVideoPanel : kInterstitialPanel, false);
        // Three sweeps per ad: progress 0.5 gives fmod(1.5, 1) = 0.5, the middle of the panel.
        const float sweep = px0 + (px1 - px0) * std::fmod(v.progress * 3.0f, 1.0f);
        // The band is two units wide and is cut at the panel's edges, so it slides in and out
        // instead of sticking out.
        addPixelRect(std::max(px0, sweep - unit), py0, std::min(px1, sweep + unit), py1, {1, 1, 1, 0.12f},
                     false);
        addText(translation(w * 0.5f, h * 0.80f), v.title, Color::white(), unit * 1.6f, TextAnchor::Center,
                true);
        addText(translation(w * 0.5f, (py0 + py1) * 0.5f), video ? "Local ads network" : "Your ad here",
                Color::white(), unit * 1.1f, TextAnchor::Center, false);
        char line[64];
        // Rounding up means 4.2 seconds reads as 5 and 0.2 as 1; a zero is not shown, as the other
        // text takes over at that point.
        if (v.secondsLeft > 0)
            std::snprintf(line, sizeof line, video ? "Reward in %d s" : "Close in %d s",
                          int(std::ceil(v.secondsLeft)));
        else
            std::snprintf(line, sizeof line, "%s", video ? "Reward earned" : "You may close the ad");
        addText(translation(w * 0.5f, h * 0.24f), line, Color::white(), unit * 1.2f, TextAnchor::Center,
                true);
        // Progress along the bottom.
        const float by0 = h * 0.12f, by1 = by0 + unit * 0.5f;
        addPixelRect(px0, by0, px1, by1, kProgressTrack, false);
        // Clamped so the fill stays inside its track when progress runs past either end.
        addPixelRect(px0, by0, px0 + (px1 - px0) * std::clamp(v.progress, 0.0f, 1.0f), by1, kProgressFill,
                     false);
        if (v.closeShown) {
            const ScreenRect& r = v.closeButton;
            // The button's rectangle is in fractions of the screen with y counted from the bottom,
            // like the projection, so scaling by w and h is enough.
            addPixelRect(r.x0 * w, r.y0 * h, r.x1 * w, r.y1 * h, kCloseColor, true);
            addText(translation((r.x0 + r.x1) * 0.5f * w, (r.y0 + r.y1) * 0.5f * h), "X", kCloseMark,
                    (r.y1 - r.y0) * h * 0.7f, TextAnchor::Center, false);
        }
    } else {
        const ScreenRect& r = v.banner;
        const float x0 = r.x0 * w, y0 = r.y0 * h, x1 = r.x1 * w, y1 = r.y1 * h;
        addPixelRect(x0, y0, x1, y1, kBannerColor, false);
        const float bh = y1 - y0;
        // The badge is laid out in banner heights: for a banner 100 pixels high it spans x 20 to
        // 120 and y 20 to 80, its label is centred at x 70, and the banner's text starts at 150.
        addPixelRect(x0 + bh * 0.2f, y0 + bh * 0.2f, x0 + bh * 1.2f, y1 - bh * 0.2f, kBannerAccent, true);
        addText(translation(x0 + bh * 0.7f, (y0 + y1) * 0.5f), "AD", kBannerColor, bh * 0.4f,
                TextAnchor::Center, false);
        addText(translation(x0 + bh * 1.5f, (y0 + y1) * 0.5f), v.bannerText, Color::white(), bh * 0.34f,
                TextAnchor::Left, false);
    }

    // A single item spans the whole stream, so the sort in drawQuads cannot reorder it and later
    // rectangles and texts cover earlier ones.
    quadItems_.push_back({0, 0, 0, 0, uint32_t(quadVertices_.size())});
    // The scene's depth values are still in the buffer and could hide these quads. The next
    // camera's opaque pass turns the test on again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawQuads(pixelProjection(width, height));
    // Depth writes go back on because glClear obeys the mask.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace hr
