/*
 * Turns play and stop requests into a list of voices and sums those into interleaved output. Clips
 * must be added before a request names them, because apply() looks them up once and the voice then
 * keeps a bare pointer into clips_. mix() advances each voice's position, which carries over from
 * one call to the next, and removes finished one-shots.
 */
#include "backends/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace hr {

void AudioMixer::addClip(const std::string& name, AudioClip clip) {
    clips_[name] = std::make_unique<AudioClip>(std::move(clip));
}

void AudioMixer::addSynthClips() {
    for (const std::string& name : synthClipNames()) addClip(name, synthesizeClip(name, outputRate_));
}

void AudioMixer::applyFrame(const std::vector<AudioEvent>& events, float listenerVolume) {
    for (const AudioEvent& e : events) apply(e);
    setMasterVolume(listenerVolume);
}

void AudioMixer::apply(const AudioEvent& e) {
    // Runs for play and stop alike, so a source falls silent even if its new clip is unknown, and
    // a restart frees its own slot before the limit is checked.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == e.source; });
    if (e.kind == AudioEvent::Stop) return;
    auto it = clips_.find(e.clip);
    // Refusing empty clips also keeps the loop wrap in mix() from taking a remainder by zero.
    if (it == clips_.end() || it->second->samples.empty()) {
        if (std::find(warned_.begin(), warned_.end(), e.clip) == warned_.end()) {
            warned_.push_back(e.clip);
            log::debug("AUDIO: no clip named \"" + e.clip + "\"; it stays silent");
        }
        return;
    }
    if (voices_.size() >= kMaxVoices) {
        // Drop the oldest one-shot; loops (the music) keep playing.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    float pitch = std::clamp(e.pitch, 0.05f, 8.0f);
    const AudioClip* clip = it->second.get();
    // The step joins pitch and rate conversion: pitch 1.5 with a 44100 Hz clip on 48000 Hz output
    // advances about 1.378 clip samples per frame.
    voices_.push_back(
        {e.source, clip, 0.0, double(pitch) * clip->sampleRate / outputRate_, e.volume, e.loop});
}

void AudioMixer::mix(float* out, int frames, int channels) {
    std::fill(out, out + size_t(frames) * size_t(channels), 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const double length = double(s.size());
        float gain = v.volume * master_;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring samples; a loop wraps to its start.
            auto i = size_t(v.position);
            float frac = float(v.position - double(i));
            float a = s[i];
            // At position 2.25 the result is three quarters of s[2] and one quarter of s[3]; a
            // one-shot's last sample fades towards zero.
            float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            float sample = (a + (b - a) * frac) * gain;
            for (int c = 0; c < channels; ++c) out[size_t(f) * size_t(channels) + size_t(c)] += sample;
            v.position += v.step;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.loop && v.position >= double(v.clip->samples.size()); });
    // A gentle limiter: many voices at once bend instead of clipping harshly.
    for (int i = 0; i < frames * channels; ++i) {
        // Up to 0.8 the signal is unchanged; beyond it the curve starts with the same slope and
        // approaches 1, so 1.0 becomes about 0.952.
        float x = out[i];
        out[i] = std::fabs(x) <= 0.8f
                     ? x
                     : std::copysign(0.8f + 0.2f * std::tanh((std::fabs(x) - 0.8f) / 0.2f), x);
    }
}

}  // namespace hr
