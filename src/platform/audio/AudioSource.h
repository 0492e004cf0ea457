#pragma once
// A sound source: plays a named clip (the backend synthesises clips by name), with pitch, volume
// and looping. The global listener volume scales everything. Sources report play and stop requests
// to the audio bus, which the audio backend drains each frame; the headless backend ignores it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hr {

class AudioSource final : public Behaviour<AudioSource> {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void Awake() override;
    void play();
    void stop();
    // Playing since the last play() and not stopped; a one-shot clip ends by the backend's clock.
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    void OnDestroy() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
};

struct AudioEvent {
    enum Kind { Play, Stop } kind;
    uintptr_t source;  // identity of the source
    std::string clip;
    float volume;
    float pitch;
    bool loop;
};

namespace audio {
// Global listener volume, 0 to 1.
float listenerVolume();
void setListenerVolume(float volume);
// Events since the last drain, in order.
std::vector<AudioEvent> drainEvents();
void post(AudioEvent event);
// While false (the default, headless) events are not kept at all. Turning it on reports a play
// request for every looping source already playing: a scene usually starts its music while it
// loads, before the audio backend is listening, and a loop never asks to be played again.
void setBusEnabled(bool enabled);
}  // namespace audio

}  // namespace hr
