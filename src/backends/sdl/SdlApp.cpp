/*
 * Opens a window with an OpenGL ES 3.0 context, drives a World frame by frame and tears everything
 * down again. run() makes a Session whose open() must return 0 before loop() may start; its
 * destructor cleans up either way. Each turn of the loop drains SDL's events, feeds pointer and
 * keys to the world's input, then ticks the world, whose draw hook calls back into drawFrame(). A
 * non-empty screenshotPath changes much of this: fixed time step, no sound, no background pause,
 * and an off-screen target that is read back on the last frame.
 */
#include "backends/sdl/SdlApp.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/BackgroundPause.h"
#include "backends/sdl/GlRenderer.h"
#include "backends/sdl/PrimaryPointer.h"
#include "backends/sdl/RunStats.h"
#include "backends/sdl/Screenshot.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlBrowser.h"
#include "backends/sdl/TextFieldInput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/CoveredFrame.h"

namespace hr {
namespace {

// Screenshot runs advance by this step whatever the machine's speed, so the same frame number
// means the same game time.
constexpr float kFixedFrameTime = 1.0f / 60.0f;

int noWindow(const std::string& why) {
    std::fprintf(stderr, "herdrush: no window: %s\n", why.c_str());
    return SdlApp::kExitNoWindow;
}

// Asks for an ES 3.0 context, with 4x multisampling when the driver has it.
void requestContext(bool multisample) {
    // Attributes take effect when the window and context are made, so this must run before both;
    // the reset clears whatever an earlier attempt asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

// atoi stops at the dot, so "3.2 Mesa" reads as 3. A null string fails, and so does a desktop
// version such as "4.6.0", which lacks the prefix.
bool isEs3(const char* version) {
    // "OpenGL ES 3.2 Mesa ..." — any ES of major version 3 or more.
    const char* prefix = "OpenGL ES ";
    if (!version || std::strncmp(version, prefix, std::strlen(prefix)) != 0) return false;
    return std::atoi(version + std::strlen(prefix)) >= 3;
}

// Keeps references to the world and the config, which must outlive it. The draw hook it installs
// captures this, so a Session must stay where it was built.
class Session {
public:
    Session(World& world, const SdlAppConfig& config) : world_(world), config_(config) {}
    ~Session() { shutdown(); }
    int open();
    int loop();

private:
    bool createContext();
    void handle(const SDL_Event& e);
    void goBackground(bool stopDrawing);
    void comeForeground();
    void toggleFullscreen();
    void feedInput(uint64_t frame);
    Vec2 windowToPixels(int x, int y) const;
    void drawFrame(World& world);
    bool takenByAdScreen(bool held, bool wasHeld);
    void followCover();
    bool createScreenshotTarget();
    bool captureScreenshot();
    void shutdown();

    World& world_;
    const SdlAppConfig& config_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlRenderer renderer_;
    SdlAudio audio_;
    PrimaryPointer pointer_;
    BackgroundPause pause_;
    RunStats stats_;
    bool quit_ = false;
    bool hidden_ = false;  // minimised or in the background: no drawing
    bool textInputOn_ = false;
    bool pressTaken_ = false;   // the press now held went to the ads network's screen
    bool coverPaused_ = false;  // sound paused under a full-screen ad
    // The drawable size is in pixels and the window size in the units of mouse events; they differ
    // on high-density displays.
    int drawableW_ = 0, drawableH_ = 0;
    int windowW_ = 0, windowH_ = 0;
    // rb holds the multisampled colour, its depth and the resolved colour, in that order. A
    // nonzero fbo[0] doubles as the sign that an off-screen target exists.
    struct Target {
        GLuint fbo[2] = {0, 0};  // multisampled, resolved
        GLuint rb[3] = {0, 0, 0};
        int width = 0, height = 0;
    } target_;
    bool screenshotMode() const { return !config_.screenshotPath.empty(); }
};

bool Session::createContext() {
    // A normal run tries with multisampling, then without. A screenshot run never asks the window
    // for it, since its samples live in the off-screen target.
    for (bool multisample : {!screenshotMode(), false}) {
        requestContext(multisample);
        if (!window_)
            window_ = SDL_CreateWindow("Herd Rush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config_.width, config_.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return false;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) return true;
        // The pixel format is fixed when the window is made, so a retry needs a new window.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    return false;
}

int Session::open() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display SDL would quietly pick an off-screen driver and play to nobody; screenshot
    // runs are happy with one.
    if (!screenshotMode() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return noWindow("no display (DISPLAY and WAYLAND_DISPLAY are unset)");
#endif
    // Stops SDL from turning mouse events into touches, which would let a click reach pointer_ as
    // a finger as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Losing focus in full screen would otherwise minimise the window, and that stops drawing,
    // while plain focus loss does not.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return noWindow(std::string("SDL video: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    // The environment test above is not enough: SDL can still settle on a driver that shows
    // nothing.
    if (!screenshotMode() && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return noWindow(std::string("only the ") + driver + " video driver is available");
    if (!createContext()) {
        // Some X servers give GL ES only through EGL.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // The failed attempt left window_ null, so this one creates its windows under the new
        // hint.
        if (!createContext()) return noWindow(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!isEs3(version))
        return noWindow(std::string("no OpenGL ES 3.0 context (got ") + (version ? version : "none") + ")");
    // Screenshot runs do not wait for the display; others swap in step with it.
    SDL_GL_SetSwapInterval(screenshotMode() ? 0 : 1);
    if (!renderer_.init()) return noWindow("the renderer could not start on this GL ES context");
    log::debug(std::string("RENDER: ") + version + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    audio::setBusEnabled(true);
    if (config_.sound && !screenshotMode()) audio_.open();
    // Brings SDL in line with textInputOn_, which starts false; feedInput() calls SDL again just
    // when that flag changes.
    SDL_StopTextInput();
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    world_.input().setScreenSize({float(drawableW_), float(drawableH_)});
    if (screenshotMode() && !createScreenshotTarget())
        return noWindow("no off-screen target for the screenshot");
    // Installed last, once all that drawFrame() uses is ready. shutdown() takes it away again.
    world_.setDrawHook([this](World& w) { drawFrame(w); });
    return 0;
}

// The world's picture, then whatever the ads network shows over it.
void Session::drawFrame(World& w) {
    if (hidden_) return;
    const bool offscreen = target_.fbo[0] != 0;
    const int width = offscreen ? target_.width : drawableW_,
              height = offscreen ? target_.height : drawableH_;
    if (offscreen) glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo[0]);
    renderer_.render(w, width, height);
    // Drawn into the same target as the world, so a screenshot includes the ad.
    if (AdScreen* ads = w.services().adScreen) renderer_.drawAdScreen(ads->view(), width, height);
    if (offscreen) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A press that lands on the ads network's screen (the close button, the banner, anything under a
// full-screen ad) is its own until the finger lifts; the game does not see it.
bool Session::takenByAdScreen(bool held, bool wasHeld) {
    AdScreen* ads = world_.services().adScreen;
    if (!held) {
        pressTaken_ = false;
        return false;
    }
    // The ad screen is asked just on the frame the press begins; later frames reuse its answer, so
    // a drag that leaves the ad does not turn into a press in the game. It gets fractions of the
    // picture from the bottom left: (540, 1920) on a 1080 by 1920 drawable becomes (0.5, 1).
    if (!wasHeld && ads && drawableW_ > 0 && drawableH_ > 0) {
        const Vec2 p = pointer_.position();
        pressTaken_ = ads->press(p.x / float(drawableW_), p.y / float(drawableH_));
    }
    return pressTaken_;
}

// Sound stops while a full-screen ad covers the game, as it does when a phone pauses the app.
void Session::followCover() {
    const bool covered = world_.services().gameCovered();
    if (covered == coverPaused_) return;
    coverPaused_ = covered;
    // While the background pause holds, the new state is noted but the sound is left alone, so an
    // ad that ends then does not start it playing.
    if (!pause_.paused()) audio_.setPaused(covered);
}

// Scales to pixels and flips y to a bottom-left origin. With an 800 by 600 window over a 1600 by
// 1200 drawable, (100, 50) becomes (200, 1100). An unknown window size falls back to a scale of 1.
Vec2 Session::windowToPixels(int x, int y) const {
    float sx = windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.0f;
    float sy = windowH_ > 0 ? float(drawableH_) / float(windowH_) : 1.0f;
    return {float(x) * sx, float(drawableH_) - float(y) * sy};
}

void Session::goBackground(bool stopDrawing) {
    if (screenshotMode()) return;  // a screenshot run stays deterministic
    if (stopDrawing) hidden_ = true;
    // The lift may go to another window and never arrive here, which would leave the pointer held.
    pointer_.release();
    if (pause_.enter(world_.time())) audio_.setPaused(true);
}

void Session::comeForeground() {
    if (screenshotMode()) return;
    hidden_ = false;
    // Phones may take the GL context away while the app is in the background; then every GL
    // object goes with it and is built again in a new context.
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        log::debug("RENDER: the GL context was lost; building a new one");
        // The old names must be forgotten before init() makes new ones, because deleting them in
        // the new context could hit its objects. target_ needs no rebuilding: screenshot runs
        // returned above.
        renderer_.release(true);
        SDL_GL_DeleteContext(context_);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_ || !renderer_.init()) {
            log::error(std::string("RENDER: no GL context after coming back: ") + SDL_GetError());
            quit_ = true;
            return;
        }
    }
    if (pause_.leave(world_.time())) audio_.setPaused(false);
}

void Session::toggleFullscreen() {
    // The desktop flag contains the plain full-screen bit, so either kind of full screen counts as
    // on.
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Session::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            goBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            comeForeground();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    goBackground(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The window may still be in view without focus, so the game pauses but its
                    // picture keeps being drawn.
                    goBackground(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    comeForeground();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            bool alt = e.key.keysym.mod & KMOD_ALT;
            // Tested before plain Enter, or Alt+Enter would drop the text field's focus instead of
            // switching. Repeats are ignored so that holding the keys does not flip back and
            // forth; Backspace does repeat, to delete while held.
            if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
                if (!e.key.repeat) toggleFullscreen();
            } else if (key == SDLK_BACKSPACE) {
                textinput::backspace(world_);
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
                textinput::unfocusAll(world_);
            }
            break;
        }
        case SDL_TEXTINPUT:
            textinput::type(world_, e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer_.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, windowToPixels(e.button.x, e.button.y),
                                     e.button.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_MOUSEMOTION:
            pointer_.mouseMove(windowToPixels(e.motion.x, e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives fingers as fractions of the window from the top left, so they scale
            // straight to pixels: (0.25, 0.1) on 1000 by 2000 becomes (250, 1800).
            Vec2 p{e.tfinger.x * float(drawableW_), (1.0f - e.tfinger.y) * float(drawableH_)};
            auto id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                pointer_.fingerDown(id, p);
            else if (e.type == SDL_FINGERUP)
                pointer_.fingerUp(id, p);
            else
                pointer_.fingerMove(id, p);
            break;
        }
        default:
            break;
    }
}

void Session::feedInput(uint64_t frame) {
    // Read anew each frame, so resizing, rotation and full screen need no event handling of their
    // own.
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    Input& in = world_.input();
    in.setScreenSize({float(drawableW_), float(drawableH_)});
    // A scripted run owns the pointer: feeding it twice a frame would make every frame a new
    // touch (the down edge comes from the previous call).
    bool held = pointer_.takeHeld();
    if (!config_.inputScript) {
        // A press taken by the ad screen reaches the input as not held, so pointerHeld() alone
        // would make every further frame of it look like a new press. Read this before
        // takenByAdScreen(), which changes pressTaken_; that call is also made with the pointer
        // up, to clear the flag.
        bool wasHeld = in.pointerHeld() || pressTaken_;
        if (takenByAdScreen(held, wasHeld)) held = false;
        in.setPointer(held, pointer_.position());
        // A tap on a text field focuses it (and a tap elsewhere lets go of it).
        if (held && !wasHeld) textinput::focusAt(world_, pointer_.position());
    }
    bool typing = textinput::focused(world_) != nullptr;
    if (typing != textInputOn_) {
        textInputOn_ = typing;
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    float h = 0, v = 0;
    // While a text field has focus the axes stay at 0, so typing W, A, S or D does not steer.
    // Otherwise each axis is -1, 0 or 1, and opposite keys cancel out.
    if (!typing) {
        const Uint8* k = SDL_GetKeyboardState(nullptr);
        h = float((k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D]) - (k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A]));
        v = float((k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W]) - (k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S]));
    }
    in.setAxis("KeyHorizontal", h);
    in.setAxis("KeyVertical", v);
    // The script runs after the keyboard axes are set, so it has the last word on the frame's
    // input.
    if (config_.inputScript) config_.inputScript(frame, in);
}

bool Session::createScreenshotTarget() {
    // Screenshot runs draw into a 4x multisampled target of their own: a multisampled window's
    // back buffer cannot be read back, and the picture should be as smooth as the window.
    const int w = drawableW_, h = drawableH_;
    glGenFramebuffers(2, target_.fbo);
    glGenRenderbuffers(3, target_.rb);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.rb[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.rb[1]);
    // Depth needs the same sample count as the colour buffer, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.rb[1]);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, target_.rb[2]);
    // One sample and no depth: this buffer just receives the resolved colours for reading back.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.rb[2]);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target_.width = w, target_.height = h;
    return ok;
}

bool Session::captureScreenshot() {
    const int w = target_.width, h = target_.height;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.fbo[1]);
    // Blitting from the multisampled buffer to the plain one averages the samples. glReadPixels
    // refuses a multisampled framebuffer, and the resolve needs source and destination rectangles
    // of equal size.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo[1]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!writeScreenshotPng(config_.screenshotPath, pixels, w, h)) {
        std::fprintf(stderr, "herdrush: cannot write the screenshot to %s\n", config_.screenshotPath.c_str());
        return false;
    }
    return true;
}

int Session::loop() {
    using Clock = std::chrono::steady_clock;
    // A negative count means run until quit, except that a screenshot run then stops after 1
    // frame. Zero draws nothing.
    const int64_t frames = screenshotMode() && config_.frames < 0 ? 1 : config_.frames;
    auto last = Clock::now();
    int status = 0;
    for (uint64_t frame = 0; !quit_ && (frames < 0 || int64_t(frame) < frames); ++frame) {
        auto start = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (quit_) break;
        if (hidden_) {
            // Nothing to draw while in the background; wait without spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            // Without this the whole time in the background would count as the next frame's dt.
            last = Clock::now();
            // Cancels the loop's increment so that waiting uses up no frame number. At frame 0 it
            // wraps to the largest uint64_t and the increment brings it back to 0.
            --frame;
            continue;
        }
        feedInput(frame);
        float dt = screenshotMode() ? kFixedFrameTime : std::chrono::duration<float>(start - last).count();
        last = start;
        // A true result means the frame has been dealt with under the ad, so the world must not
        // tick as well.
        if (runCoveredFrame(world_, dt))
            drawFrame(world_);  // the game is paused under the ad: only its screen moves
        else
            world_.tick(dt);  // the world caps the frame time; its draw hook renders
        // Comes after the tick, which may have opened or closed an ad, so the sound follows within
        // the same frame.
        followCover();
        audio_.update();
        if (config_.afterFrame) config_.afterFrame(frame);
        bool lastFrame = frames >= 0 && int64_t(frame) + 1 == frames;
        // A failed write changes the exit status, but the frame still finishes and the statistics
        // still print.
        if (lastFrame && screenshotMode() && !captureScreenshot()) status = 1;
        SDL_GL_SwapWindow(window_);
        // Includes the swap, so with vsync the wait for the display counts as frame time.
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const FrameStats& drawn = renderer_.stats();
        stats_.add(drawn.drawCalls, drawn.triangles, ms, drawn.buildMs, drawn.submitMs);
    }
    if (config_.printStats) std::printf("%s\n", stats_.summary().c_str());
    return status;
}

// Works from any point at which open() gave up, since the GL and window steps test what exists.
// The order matters: the hook goes first because it points at this object, GL objects go while
// their context lives, and the context goes before its window.
void Session::shutdown() {
    world_.setDrawHook(nullptr);
    audio_.close();
    audio::setBusEnabled(false);
    if (context_) {
        if (target_.fbo[0]) {
            glDeleteFramebuffers(2, target_.fbo);
            glDeleteRenderbuffers(3, target_.rb);
        }
        renderer_.release(false);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

}  // namespace

int SdlApp::run(World& world) {
    // Outside pages open in the desktop's browser for as long as the window runs.
    SdlBrowser browser;
    // The world holds a pointer to this local, so the previous browser must be put back before
    // run() returns.
    Browser* previous = std::exchange(world.services().browser, &browser);
    int status = 0;
    {
        // The inner scope ends the session, and with it the window and the draw hook, before the
        // browser is swapped back.
        Session session(world, config_);
        status = session.open();
        if (status == 0) status = session.loop();
    }
    world.services().browser = previous;
    return status;
}

}  // namespace hr
