#include "backends/web/WebApp.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/BackgroundPause.h"
#include "backends/sdl/GlRenderer.h"
#include "backends/sdl/PrimaryPointer.h"
#include "backends/sdl/TextFieldInput.h"
#include "backends/web/TextEdit.h"
#include "backends/web/WebAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Text.h"
#include "platform/services/CoveredFrame.h"

// NOLINTBEGIN: the page's side (src/backends/web/herdrush_page.js).
EM_JS(void, herd_js_first_frame, (), { HerdWeb.firstFrame(); });
EM_JS(void, herd_js_show_status, (const char* text), { HerdWeb.showStatus(UTF8ToString(text)); });
EM_JS(void, herd_js_count_frame, (double ms), {
    HerdWeb.frames++;
    HerdWeb.frameMsTotal += ms;
});
// The page's hidden text input, which brings up a phone's keyboard (herdrush_page.js).
EM_JS(void, herd_js_text_focus, (const char* text, int reopen),
      { HerdWeb.focusText(UTF8ToString(text), !!reopen); });
EM_JS(void, herd_js_text_blur, (), { HerdWeb.blurText(); });
EM_JS(int, herd_js_text_active, (), { return HerdWeb.textActive() ? 1 : 0; });
EM_JS(void, herd_js_console, (int isError, const char* line), {
    if (isError)
        console.error(UTF8ToString(line));
    else
        console.debug(UTF8ToString(line));
});
// NOLINTEND

namespace hr {
namespace {

constexpr const char* kCanvas = "#canvas";
// The longest frame the clock hands the world; the world caps it further.
constexpr double kMaxFrameSeconds = 0.25;

class Page {
public:
    explicit Page(World& world) : world_(world) {}
    bool open();
    // What the page's text input now holds: the focused field follows it. Returns the field's
    // text after the change, or null when no field is focused.
    const char* takeTypedValue(std::string_view value);
    // The text input let go (the phone keyboard's "done", Enter): no field is focused any more.
    void finishTyping();

private:
    static void frameThunk(void* self) { static_cast<Page*>(self)->frame(); }
    void frame();
    void fitCanvas();
    void feedInput();
    void drawFrame(World& w);
    bool takenByAdScreen(bool held, bool wasHeld);
    void followCover();
    void goBackground();
    void comeForeground();
    bool rebuildContext();
    Vec2 toPixels(double cssX, double cssY) const;
    void registerEvents();
    void pressStarted(Vec2 p);
    void pressReleased();
    void followFocus();

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL onContext(int type, const void* reserved, void* self);
    static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* e, void* self);

    World& world_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    GlRenderer renderer_;
    WebAudio audio_;
    PrimaryPointer pointer_;
    BackgroundPause pause_;
    bool hidden_ = false;
    bool contextLost_ = false;
    bool pressTaken_ = false;
    bool coverPaused_ = false;
    bool firstFrameDrawn_ = false;
    double lastMs_ = 0;
    int drawableW_ = 1, drawableH_ = 1;
    double cssW_ = 1, cssH_ = 1;
    // Arrow keys and WASD, as the desktop reads them.
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    // Where the press of the first finger (or the mouse button) went down, while it is down.
    std::optional<int64_t> pressFinger_;
    bool mousePressed_ = false;
    Vec2 pressStart_;
    // Whether the page's text input holds the focus for a field of the game.
    bool typingOnPage_ = false;
};

Page* thePage = nullptr;

bool Page::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // Kept so that a test (or a player's screenshot tool) can read the picture back.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attrs.failIfMajorPerformanceCaveat = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        log::error("RENDER: this browser gives no WebGL 2 context; the game cannot run here");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    fitCanvas();
    if (!renderer_.init()) {
        log::error("RENDER: the renderer could not start on this WebGL 2 context");
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    log::debug(std::string("RENDER: ") + (version ? version : "?") + " on " + (device ? device : "?"));

    audio::setBusEnabled(true);
    audio_.open();
    registerEvents();
    world_.setDrawHook([this](World& w) { drawFrame(w); });
    lastMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(&Page::frameThunk, this, 0, EM_FALSE);
    return true;
}

void Page::registerEvents() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &Page::onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &Page::onMouse);
    // Moves and releases outside the canvas still belong to a drag that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &Page::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &Page::onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Page::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Page::onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &Page::onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Page::onBlur);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &Page::onContext);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, &Page::onContext);
}

// The canvas's drawing buffer follows its size on the page times the device's pixel ratio, so a
// phone's screen gets one buffer pixel per screen pixel.
void Page::fitCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    cssW_ = w > 0 ? w : 1;
    cssH_ = h > 0 ? h : 1;
    const int pw = std::max(1, int(std::lround(cssW_ * ratio)));
    const int ph = std::max(1, int(std::lround(cssH_ * ratio)));
    if (pw != drawableW_ || ph != drawableH_) {
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        drawableW_ = pw;
        drawableH_ = ph;
    }
    world_.input().setScreenSize({float(drawableW_), float(drawableH_)});
}

Vec2 Page::toPixels(double cssX, double cssY) const {
    return {float(cssX * double(drawableW_) / cssW_),
            float(drawableH_) - float(cssY * double(drawableH_) / cssH_)};
}

EM_BOOL Page::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* page = static_cast<Page*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 p = page->toPixels(double(t.targetX), double(t.targetY));
        const auto id = int64_t(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            page->pointer_.fingerDown(id, p);
            if (!page->pressFinger_) {
                page->pressFinger_ = id;
                page->pressStarted(p);
            }
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            page->pointer_.fingerMove(id, p);
        } else {
            page->pointer_.fingerUp(id, p);
            if (page->pressFinger_ == id) {
                page->pressFinger_.reset();
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) page->pressReleased();
            }
        }
    }
    // Taken: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL Page::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* page = static_cast<Page*>(self);
    // Document events are relative to the document; the canvas fills the page from its corner.
    const Vec2 p = page->toPixels(double(e->clientX), double(e->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        page->pointer_.mouseMove(p, false);
        return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    page->pointer_.mouseButton(down, p, false);
    if (down) {
        page->mousePressed_ = true;
        page->pressStarted(p);
    } else if (page->mousePressed_) {
        page->mousePressed_ = false;
        page->pressReleased();
    }
    return down;
}

EM_BOOL Page::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* page = static_cast<Page*>(self);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const std::string_view code = e->code;
    const std::string_view key = e->key;
    if (down && textinput::focused(page->world_)) {
        if (key == "Enter" || key == "Escape") {
            textinput::unfocusAll(page->world_);
            return EM_TRUE;
        }
        // The page's text input takes every other key itself, with the browser's editing, and
        // reports what it then holds.
        if (herd_js_text_active()) return EM_FALSE;
        if (key == "Backspace") {
            textinput::backspace(page->world_);
            return EM_TRUE;
        }
        // A printable key names its character (one UTF-8 character, not "Shift" or "F5").
        const bool printable =
            !key.empty() && !e->ctrlKey && !e->metaKey &&
            (key.size() == 1 || (static_cast<unsigned char>(key[0]) >= 0xC0 && key.size() <= 4));
        if (printable) {
            textinput::type(page->world_, key);
            return EM_TRUE;
        }
        return EM_FALSE;
    }
    bool* state = nullptr;
    if (code == "ArrowLeft" || code == "KeyA") state = &page->left_;
    if (code == "ArrowRight" || code == "KeyD") state = &page->right_;
    if (code == "ArrowUp" || code == "KeyW") state = &page->up_;
    if (code == "ArrowDown" || code == "KeyS") state = &page->down_;
    if (!state) return EM_FALSE;
    *state = down;
    return EM_TRUE;  // arrows would scroll the page
}

EM_BOOL Page::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* page = static_cast<Page*>(self);
    if (e->hidden)
        page->goBackground();
    else
        page->comeForeground();
    return EM_FALSE;
}

EM_BOOL Page::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    // A drag cannot go on in a window that lost the focus; the game keeps running.
    auto* page = static_cast<Page*>(self);
    page->pointer_.release();
    page->left_ = page->right_ = page->up_ = page->down_ = false;
    return EM_FALSE;
}

EM_BOOL Page::onContext(int type, const void*, void* self) {
    auto* page = static_cast<Page*>(self);
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
        // Every GL object went with the context; the renderer forgets their names.
        log::debug("RENDER: the WebGL context was lost");
        page->contextLost_ = true;
        page->renderer_.release(true);
        return EM_TRUE;  // asks the browser to restore it
    }
    page->rebuildContext();
    return EM_TRUE;
}

bool Page::rebuildContext() {
    emscripten_webgl_make_context_current(context_);
    if (!renderer_.init()) {
        log::error("RENDER: the renderer could not start again after the WebGL context came back");
        return false;
    }
    contextLost_ = false;
    log::debug("RENDER: the WebGL context is back");
    return true;
}

void Page::goBackground() {
    hidden_ = true;
    pointer_.release();
    if (pause_.enter(world_.time())) audio_.setPaused(true);
}

void Page::comeForeground() {
    hidden_ = false;
    lastMs_ = emscripten_get_now();  // the time away is no frame time
    if (pause_.leave(world_.time()) && !coverPaused_) audio_.setPaused(false);
}

// A press that lands on the ads network's screen is its own until the finger lifts.
bool Page::takenByAdScreen(bool held, bool wasHeld) {
    AdScreen* ads = world_.services().adScreen;
    if (!held) {
        pressTaken_ = false;
        return false;
    }
    if (!wasHeld && ads) {
        const Vec2 p = pointer_.position();
        pressTaken_ = ads->press(p.x / float(drawableW_), p.y / float(drawableH_));
    }
    return pressTaken_;
}

// Sound stops while a full-screen ad covers the game, as on the desktop.
void Page::followCover() {
    const bool covered = world_.services().gameCovered();
    if (covered == coverPaused_) return;
    coverPaused_ = covered;
    if (!pause_.paused()) audio_.setPaused(covered);
}

void Page::feedInput() {
    fitCanvas();
    Input& in = world_.input();
    bool held = pointer_.takeHeld();
    const bool wasHeld = in.pointerHeld() || pressTaken_;
    if (takenByAdScreen(held, wasHeld)) held = false;
    in.setPointer(held, pointer_.position());
    if (held && !wasHeld) textinput::focusAt(world_, pointer_.position());
    followFocus();
    const bool typing = textinput::focused(world_) != nullptr;
    in.setAxis("KeyHorizontal", typing ? 0.0f : float(int(right_) - int(left_)));
    in.setAxis("KeyVertical", typing ? 0.0f : float(int(up_) - int(down_)));
}

void Page::pressStarted(Vec2 p) { pressStart_ = p; }

// A phone opens its keyboard only for an input focused while the page handles the finger's
// release, so a tap on a field focuses the page's text input here and not in the next frame.
// The field chosen is the one the frame chooses for the same press.
void Page::pressReleased() {
    if (pressTaken_ || world_.services().gameCovered()) return;
    if (TextInputField* field = textinput::focusAt(world_, pressStart_)) {
        herd_js_text_focus(field->text.c_str(), 1);
        typingOnPage_ = true;
    }
}

// The page's text input follows the game's focus: it lets go (and the phone's keyboard goes)
// when the game's field does, and a field focused without a tap of the page's own (a mouse
// press seen only by the frame) gets it too.
void Page::followFocus() {
    TextInputField* field = textinput::focused(world_);
    if (field && !typingOnPage_) herd_js_text_focus(field->text.c_str(), 0);
    if (!field && typingOnPage_) herd_js_text_blur();
    typingOnPage_ = field != nullptr;
}

const char* Page::takeTypedValue(std::string_view value) {
    TextInputField* field = textinput::focused(world_);
    if (!field) return nullptr;
    const TextEdit edit = textEditBetween(field->text, value);
    for (size_t i = 0; i < edit.removed; ++i) textinput::backspace(world_);
    textinput::type(world_, edit.inserted);
    return field->text.c_str();
}

void Page::finishTyping() {
    textinput::unfocusAll(world_);
    typingOnPage_ = false;
}

void Page::drawFrame(World& w) {
    if (hidden_ || contextLost_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_.render(w, drawableW_, drawableH_);
    if (AdScreen* ads = w.services().adScreen) renderer_.drawAdScreen(ads->view(), drawableW_, drawableH_);
}

void Page::frame() {
    const double now = emscripten_get_now();
    const float dt = float(std::min((now - lastMs_) / 1000.0, kMaxFrameSeconds));
    lastMs_ = now;
    if (hidden_) return;  // browsers hardly call a hidden tab; the game stands still meanwhile
    feedInput();
    if (runCoveredFrame(world_, dt))
        drawFrame(world_);  // the game is paused under the ad: only its screen moves
    else
        world_.tick(dt);  // its draw hook renders
    followCover();
    audio_.update();
    herd_js_count_frame(emscripten_get_now() - now);
    if (!firstFrameDrawn_ && !contextLost_) {
        firstFrameDrawn_ = true;
        herd_js_first_frame();
    }
}

}  // namespace

void WebApp::refuse(const char* text) { herd_js_show_status(text); }

bool WebApp::start(World& world) {
    // Lines of the engine's log go to the console: errors as errors, the debug lines at the
    // console's verbose level.
    log::setSink([](log::Level level, std::string_view line) {
        const std::string text(line);
        herd_js_console(level == log::Level::Error ? 1 : 0, text.c_str());
    });
    // The page lives as long as the tab: the loop is never stopped, so neither is the page.
    auto* page = new Page(world);
    thePage = page;
    return page->open();
}

}  // namespace hr

// For the page's text input (herdrush_page.js): its whole value after each change, and its end.
extern "C" EMSCRIPTEN_KEEPALIVE const char* herd_text_changed(const char* value) {
    return hr::thePage ? hr::thePage->takeTypedValue(value ? value : "") : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE void herd_text_done() {
    if (hr::thePage) hr::thePage->finishTyping();
}
