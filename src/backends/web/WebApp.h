#pragma once
// The game in a browser page: a WebGL 2 context on the page's canvas (drawn by the same GL ES 3
// renderer as the desktop window), sized to the canvas at the device's pixel ratio; touches, mouse
// and keys from emscripten's html5 events fed to the world each frame; the browser's animation
// frames as the loop; sound through WebAudio; the game paused while the tab is hidden.
namespace hr {

class World;

class WebApp {
public:
    // Starts the frame loop on `world`, which must outlive the page. Returns false (after one
    // line on the console) when the page can give no WebGL 2 context; the game cannot run then.
    static bool start(World& world);
    // Shows `text` on the page in place of the game, which does not start.
    static void refuse(const char* text);
};

}  // namespace hr
