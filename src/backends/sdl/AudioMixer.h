#pragma once
// The software mixer behind the audio callback: voices playing clips at their own pitch (by
// resampling), volume and looping, summed and scaled by the listener volume. One voice per
// source, as a source plays one clip at a time; playing again restarts it. No SDL in here, so the
// mixing rules are testable; the SDL audio device locks around calls from the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/ClipSynth.h"
#include "platform/audio/AudioSource.h"

namespace hr {

class AudioMixer {
public:
    explicit AudioMixer(int outputRate) : outputRate_(outputRate) {}

    void addClip(const std::string& name, AudioClip clip);
    // Synthesises every clip the game names, at the output rate.
    void addSynthClips();
    bool hasClip(const std::string& name) const { return clips_.count(name) > 0; }
    // Applies a play or stop request. Unknown clips are ignored (logged once per name).
    void apply(const AudioEvent& event);
    // One frame's requests from the audio bus, in order, then the listener volume.
    void applyFrame(const std::vector<AudioEvent>& events, float listenerVolume);
    void setMasterVolume(float volume) { master_ = volume; }
    // Writes `frames` interleaved frames of `channels` channels, replacing what was there.
    void mix(float* out, int frames, int channels);
    size_t activeVoices() const { return voices_.size(); }
    void stopAll() { voices_.clear(); }

    static constexpr size_t kMaxVoices = 32;

private:
    struct Voice {
        uintptr_t source;
        const AudioClip* clip;
        double position;  // in clip samples
        double step;      // clip samples per output frame
        float volume;
        bool loop;
    };
    int outputRate_;
    float master_ = 1.0f;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::vector<Voice> voices_;
    std::vector<std::string> warned_;
};

}  // namespace hr
