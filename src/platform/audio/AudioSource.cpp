/*
 * Turns play and stop calls into events queued on one process-wide bus, which drainEvents empties.
 * The bus also lists the living sources, kept up by constructors and destructor, so setBusEnabled
 * can announce loops that are already running. Nothing here locks, so sources and bus must not be
 * used from several threads at once.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace hr {
namespace {
struct Bus {
    float volume = 1.0f;
    bool enabled = false;
    std::vector<AudioEvent> events;
    // Every source alive, so a bus turned on late can learn which loops are already playing.
    std::vector<const AudioSource*> sources;
};
Bus& bus() {
    static Bus b;
    return b;
}

AudioEvent eventFor(AudioEvent::Kind kind, const AudioSource& s) {
    return {kind, reinterpret_cast<uintptr_t>(&s), s.clip, s.volume, s.pitch, s.loop};
}
}  // namespace

AudioSource::AudioSource() { bus().sources.push_back(this); }

// Written out because a copy must enter its own address in the bus's list. It takes over the
// playing state without posting an event.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      playing_(other.playing_),
      playCount_(other.playCount_) {
    bus().sources.push_back(this);
}

AudioSource::~AudioSource() { std::erase(bus().sources, this); }

void AudioSource::Awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    playing_ = true;
    ++playCount_;
    audio::post(eventFor(AudioEvent::Play, *this));
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    audio::post(eventFor(AudioEvent::Stop, *this));
}

void AudioSource::OnDestroy() {
    if (playing_ && loop) stop();
}

namespace audio {
float listenerVolume() { return bus().volume; }
void setListenerVolume(float volume) { bus().volume = std::clamp(volume, 0.0f, 1.0f); }
std::vector<AudioEvent> drainEvents() {
    std::vector<AudioEvent> out;
    // The swap hands over the queue and leaves it empty, so no event is delivered twice.
    out.swap(bus().events);
    return out;
}
void post(AudioEvent event) {
    if (bus().enabled) bus().events.push_back(std::move(event));
}
void setBusEnabled(bool enabled) {
    Bus& b = bus();
    // Without this return, enabling twice would queue each running loop again.
    if (enabled == b.enabled) return;
    b.enabled = enabled;
    if (!enabled) {
        b.events.clear();
        return;
    }
    // A one-shot that started before is left out: it is over or nearly so.
    for (const AudioSource* s : b.sources)
        if (s->isPlaying() && s->loop) b.events.push_back(eventFor(AudioEvent::Play, *s));
}
}  // namespace audio

}  // namespace hr
