#pragma once
// The SDL audio device: synthesises every clip at the device's rate, mixes in SDL's callback and
// applies the sound sources' requests each frame. Without a device it logs one line and the game
// goes on silent (requests are still drained).
#include <SDL2/SDL.h>

#include <memory>

#include "backends/sdl/AudioMixer.h"

namespace hr {

class SdlAudio {
public:
    ~SdlAudio() { close(); }
    bool open();
    void close();
    // Drains the audio bus and hands the requests and the listener volume to the mixer.
    void update();
    void setPaused(bool paused);
    bool isOpen() const { return device_ != 0; }

private:
    static void callback(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace hr
