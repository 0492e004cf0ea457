#include "backends/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include "platform/audio/AudioSource.h"

// NOLINTBEGIN: the page's side of the sound (src/backends/web/herdrush_page.js).
EM_JS(int, herd_js_start_audio, (), { return HerdWeb.startAudio(); });
EM_JS(void, herd_js_pause_audio, (int paused), { HerdWeb.pauseAudio(!!paused); });
// NOLINTEND

namespace hr {

bool WebAudio::open() {
    if (mixer_) return true;
    const int rate = herd_js_start_audio();
    if (rate <= 0) return false;
    mixer_ = std::make_unique<AudioMixer>(rate);
    mixer_->addSynthClips();
    current_ = this;
    return true;
}

void WebAudio::update() {
    std::vector<AudioEvent> events = audio::drainEvents();
    if (mixer_) mixer_->applyFrame(events, audio::listenerVolume());
}

void WebAudio::setPaused(bool paused) {
    if (mixer_) herd_js_pause_audio(paused ? 1 : 0);
}

const float* WebAudio::mix(int frames) {
    block_.resize(size_t(frames) * 2);
    if (mixer_) mixer_->mix(block_.data(), frames, 2);
    return block_.data();
}

}  // namespace hr

// Called by the page's audio callback; the game and the callback share the browser's main thread.
extern "C" EMSCRIPTEN_KEEPALIVE const float* herd_audio_mix(int frames) {
    static float silence[2 * 8192] = {};
    hr::WebAudio* audio = hr::WebAudio::current();
    if (!audio || frames > 8192) return silence;
    return audio->mix(frames);
}
