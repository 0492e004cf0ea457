#pragma once
// What an ads network puts on the screen over the game, for the window to draw: the banner strip
// at the bottom and a full-screen ad with its countdown and close button. While a full-screen ad
// covers the game the drivers run no game frame, as a phone pauses the app; only the service pumps
// run, so the ad can count down and tell the game when it closes. Rectangles are fractions of the
// screen, origin at the bottom left.
#include <string>

namespace hr {

struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct AdScreenView {
    enum class FullScreen { None, Interstitial, RewardedVideo };

    bool bannerShown = false;
    ScreenRect banner;
    std::string bannerText;

    FullScreen fullScreen = FullScreen::None;
    std::string title;        // "Rewarded video", ...
    float secondsLeft = 0;    // of the countdown; 0 once it has run out
    float progress = 0;       // 0 to 1 through the ad
    bool closeShown = false;  // the close button can be pressed now
    ScreenRect closeButton;
};

class AdScreen {
public:
    virtual ~AdScreen() = default;
    virtual AdScreenView view() const = 0;
    // True while a full-screen ad covers the game.
    virtual bool coversGame() const = 0;
    // The player pressed the screen at (x, y), in fractions of it; returns whether the ad took the
    // press (the game then does not see it).
    virtual bool press(float x, float y) = 0;
};

}  // namespace hr
