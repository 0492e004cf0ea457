#pragma once
// The sound in a browser: the page's Web Audio context pulls blocks of samples from the game's
// mixer (the same one, and the same synthesised clips, as the desktop), and each frame's play and
// stop requests from the audio bus go to the mixer. Browsers keep the context silent until the
// first touch, click or key; without Web Audio the game plays silent (the requests are drained).
#include <memory>
#include <vector>

#include "backends/sdl/AudioMixer.h"

namespace hr {

class WebAudio {
public:
    bool open();
    void update();
    void setPaused(bool paused);
    bool isOpen() const { return mixer_ != nullptr; }

    // The page asks for `frames` stereo frames; they are mixed into a buffer the page reads.
    const float* mix(int frames);
    static WebAudio* current() { return current_; }

private:
    static inline WebAudio* current_ = nullptr;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<float> block_;
};

}  // namespace hr
