#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace hr {
namespace {
struct Bus {
    float volume = 1.0f;
    bool enabled = false;
    std::vector<AudioEvent> events;
};
Bus& bus() {
    static Bus b;
    return b;
}
}  // namespace

void AudioSource::Awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    playing_ = true;
    ++playCount_;
    audio::post({AudioEvent::Play, reinterpret_cast<uintptr_t>(this), clip, volume, pitch, loop});
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    audio::post({AudioEvent::Stop, reinterpret_cast<uintptr_t>(this), clip, volume, pitch, loop});
}

void AudioSource::OnDestroy() {
    if (playing_ && loop) stop();
}

namespace audio {
float listenerVolume() { return bus().volume; }
void setListenerVolume(float volume) { bus().volume = std::clamp(volume, 0.0f, 1.0f); }
std::vector<AudioEvent> drainEvents() {
    std::vector<AudioEvent> out;
    out.swap(bus().events);
    return out;
}
void post(AudioEvent event) {
    if (bus().enabled) bus().events.push_back(std::move(event));
}
void setBusEnabled(bool enabled) { bus().enabled = enabled; }
}  // namespace audio

}  // namespace hr
