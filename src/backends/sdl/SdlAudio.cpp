/*
 * Sound runs on two threads: the game calls update() to pass drained requests to the mixer, while
 * SDL's audio thread calls callback() to pull mixed samples from it. Both use mixer_, so update()
 * holds the device lock, which keeps the callback out meanwhile. A non-zero device_ means that
 * open() succeeded and mixer_ exists.
 */
#include "backends/sdl/SdlAudio.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace hr {

bool SdlAudio::open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::error(std::string("AUDIO: no audio (") + SDL_GetError() + "); playing silent");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    // The allow flags let SDL pick another rate or channel count, so mixing must follow have, not
    // want; the sample format stays float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) {
        log::error(std::string("AUDIO: no audio device (") + SDL_GetError() + "); playing silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device starts paused, so the mixer is in place before the first callback.
    channels_ = have.channels;
    mixer_ = std::make_unique<AudioMixer>(have.freq);
    mixer_->addSynthClips();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (!device_) return;
    // Closing first ends the callbacks, which use mixer_ until then.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::update() {
    std::vector<AudioEvent> events = audio::drainEvents();
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->applyFrame(events, audio::listenerVolume());
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // For example, 8192 bytes / 4 / 2 channels = 1024 frames.
    int frames = bytes / int(sizeof(float)) / audio->channels_;
    audio->mixer_->mix(reinterpret_cast<float*>(stream), frames, audio->channels_);
}

}  // namespace hr
