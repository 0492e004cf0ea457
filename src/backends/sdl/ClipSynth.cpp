#include "backends/sdl/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace hr {
namespace {

constexpr double kTau = 6.283185307179586;

// Deterministic white noise, so every run sounds the same.
struct Noise {
    uint32_t state = 0x12345678u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// Attack-decay envelope over a note of `length` seconds at time t.
float envelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    return float(a * r);
}

// A voice-like tone: a band-limited pulse of harmonics weighted by a vowel's two formants, so it
// sounds like a cartoon "oo", "ah" or "ow" rather than a beep.
struct Vowel {
    double f1, f2;
};
constexpr Vowel kOo{320, 800}, kAh{750, 1200}, kOw{550, 900}, kEe{300, 2300};

float voiced(double phase, double pitch, Vowel v, int sampleRate) {
    float s = 0;
    for (int h = 1; h <= 24; ++h) {
        double f = pitch * h;
        if (f > sampleRate * 0.45) break;
        double w1 = std::exp(-std::pow((f - v.f1) / 180.0, 2)),
               w2 = 0.6 * std::exp(-std::pow((f - v.f2) / 260.0, 2));
        double weight = (w1 + w2 + 0.08) / h;
        s += float(weight * std::sin(phase * h));
    }
    return s;
}

// Renders `seconds` of sound from a per-sample function of time.
std::vector<float> render(double seconds, int rate, const std::function<float(double)>& f) {
    std::vector<float> out(size_t(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = f(double(i) / rate);
    return out;
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// A voiced syllable whose pitch follows `contour(t01)` (a multiple of `base`), through `vowel`.
std::vector<float> syllable(double seconds, int rate, double base, Vowel vowel,
                            const std::function<double(double)>& contour, double vibrato = 0) {
    double phase = 0;
    return render(seconds, rate, [&](double t) {
        double u = t / seconds;
        double pitch = base * contour(u) * (1 + vibrato * std::sin(kTau * 6 * t));
        phase += kTau * pitch / rate;
        return voiced(phase, pitch, vowel, rate) * envelope(t, seconds, 0.015, seconds * 0.35);
    });
}

std::vector<float> cheer(int rate) {
    // "Woo-hoo!": two rising syllables, layered with two slightly detuned copies like a small crowd.
    std::vector<float> out(size_t(0.95 * rate), 0.0f);
    const double starts[2] = {0.0, 0.38};
    const double lengths[2] = {0.32, 0.55};
    const double detune[3] = {1.0, 1.06, 0.95};
    for (int layer = 0; layer < 3; ++layer)
        for (int s = 0; s < 2; ++s) {
            double base = (s == 0 ? 330 : 420) * detune[layer];
            auto part = syllable(
                lengths[s], rate, base, kOo,
                [s](double u) { return s == 0 ? 1.0 + 0.35 * u : 1.0 + 0.5 * std::sin(u * 2.2); }, 0.02);
            size_t at = size_t((starts[s] + 0.012 * layer) * rate);
            for (size_t i = 0; i < part.size() && at + i < out.size(); ++i)
                out[at + i] += part[i] * (layer == 0 ? 1.0f : 0.5f);
        }
    return out;
}

std::vector<float> ouch(int rate) {
    return syllable(0.36, rate, 520, kOw, [](double u) { return 1.15 - 0.6 * u; });
}

std::vector<float> defeat(int rate) {
    // The sad trombone: three falling notes and a long wobbling last one.
    const double notes[4] = {392.0, 370.0, 349.2, 329.6};
    const double lengths[4] = {0.38, 0.38, 0.38, 1.1};
    std::vector<float> out;
    for (int n = 0; n < 4; ++n) {
        double phase = 0, len = lengths[n];
        auto part = render(len, rate, [&](double t) {
            double wobble = n == 3 ? 0.03 * std::sin(kTau * 5 * t) : 0.0;
            double bend = n == 3 ? 1.0 - 0.05 * (t / len) : 1.0;
            double pitch = notes[n] * 0.5 * bend * (1 + wobble);
            phase += kTau * pitch / rate;
            return voiced(phase, pitch, kAh, rate) * envelope(t, len, 0.03, 0.08);
        });
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<float> voice(int k, int rate) {
    // Eleven distinct cartoon blips: rising pitch across the set, with alternating contours and
    // vowels so neighbours do not sound alike.
    double base = 170.0 * std::pow(1.16, k - 1);
    const Vowel vowels[4] = {kAh, kEe, kOo, kOw};
    int shape = k % 4;
    double length = 0.14 + 0.02 * (k % 3);
    return syllable(length, rate, base, vowels[k % 4], [shape](double u) {
        switch (shape) {
            case 0:
                return 1.0 + 0.5 * u;  // up, a question
            case 1:
                return 1.3 - 0.4 * u;  // down
            case 2:
                return 1.0 + 0.4 * std::sin(u * 3.14159);  // up and down
            default:
                return 1.0 + 0.25 * std::sin(u * 12.0);  // a warble
        }
    });
}

std::vector<float> click(int rate) {
    Noise noise;
    return render(0.04, rate, [&](double t) {
        float e = float(std::exp(-t * 160));
        return (0.7f * float(std::sin(kTau * 1900 * t)) + 0.3f * noise.next()) * e;
    });
}

std::vector<float> eat(int rate) {
    // "Nom": a quick upward chirp with a soft pop at its start.
    double phase = 0;
    return render(0.13, rate, [&](double t) {
        double pitch = 380 + 900 * t / 0.13;
        phase += kTau * pitch / rate;
        float pop = float(std::exp(-t * 300)) * 0.5f;
        return (float(std::sin(phase)) + 0.3f * float(std::sin(2 * phase))) * envelope(t, 0.13, 0.004, 0.05) +
               pop;
    });
}

std::vector<float> boost(int rate) {
    double phase = 0;
    return render(0.55, rate, [&](double t) {
        double u = t / 0.55;
        double pitch = 300 * std::pow(4.0, u);
        phase += kTau * pitch / rate;
        float saw = float(2.0 * (phase / kTau - std::floor(phase / kTau + 0.5)));
        float shimmer = 0.6f + 0.4f * float(std::sin(kTau * 18 * t));
        return (0.5f * saw + 0.5f * float(std::sin(phase))) * shimmer * envelope(t, 0.55, 0.02, 0.2);
    });
}

std::vector<float> absorb(int rate) {
    // A big "bloop" as one crowd swallows another: a falling sweep, then a quick rising bubble.
    double phase = 0;
    return render(0.42, rate, [&](double t) {
        double pitch = t < 0.22 ? 720 - 1800 * t : 330 + 2600 * (t - 0.22);
        phase += kTau * pitch / rate;
        float body = float(std::sin(phase) + 0.35 * std::sin(2 * phase));
        return body * envelope(t, 0.42, 0.01, 0.12);
    });
}

std::vector<float> music(int rate) {
    // Four bars of a bouncy tune over I-V-vi-IV at 132 beats per minute. Every note ends inside
    // the loop, so it repeats without a seam.
    const double beat = 60.0 / 132.0;
    const int beats = 16;
    const double total = beat * beats;
    std::vector<float> out(size_t(std::llround(total * rate)), 0.0f);
    auto midi = [](int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); };
    auto addNote = [&](double start, double length, double freq, float gain, int kind) {
        size_t a = size_t(start * rate), n = size_t(length * rate);
        for (size_t i = 0; i < n && a + i < out.size(); ++i) {
            double t = double(i) / rate;
            double ph = kTau * freq * t;
            float s;
            if (kind == 0)  // lead: soft square (odd harmonics)
                s = float(std::sin(ph) + std::sin(3 * ph) / 3 * 0.6 + std::sin(5 * ph) / 5 * 0.3);
            else  // bass: triangle-ish
                s = float(std::sin(ph) + std::sin(3 * ph) / 9);
            out[a + i] += s * gain * envelope(t, length, 0.01, length * 0.5);
        }
    };
    const int roots[4] = {48, 43, 45, 41};  // C, G, A, F
    for (int bar = 0; bar < 4; ++bar)
        for (int b = 0; b < 4; ++b) {
            double t = (bar * 4 + b) * beat;
            addNote(t, beat * 0.9, midi(roots[bar] - 12 + (b % 2 ? 7 : 0)), 0.35f, 1);
        }
    // Melody in eighth notes; -1 is a rest.
    const int melody[32] = {72, 76, 79, 76, 74, 72, 74, -1, 71, 74, 79, 74, 71, 67, 71, -1,
                            69, 72, 76, 72, 74, 76, 72, -1, 69, 72, 77, 76, 74, 72, 74, -1};
    for (int i = 0; i < 32; ++i)
        if (melody[i] > 0) addNote(i * beat * 0.5, beat * 0.45, midi(melody[i]), 0.22f, 0);
    // Light percussion: a soft kick on the beats, a hat on the off-beats.
    Noise noise;
    for (int i = 0; i < beats * 2; ++i) {
        size_t a = size_t(i * beat * 0.5 * rate);
        bool kick = i % 2 == 0;
        size_t n = size_t((kick ? 0.12 : 0.03) * rate);
        for (size_t j = 0; j < n && a + j < out.size(); ++j) {
            double t = double(j) / rate;
            float s =
                kick ? float(std::sin(kTau * (60 + 80 * std::exp(-t * 30)) * t) * std::exp(-t * 25)) * 0.5f
                     : noise.next() * float(std::exp(-t * 120)) * 0.12f;
            out[a + j] += s;
        }
    }
    return out;
}

}  // namespace

const std::vector<std::string>& synthClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"cheer", "ouch", "defeat", "music", "click", "eat", "boost", "absorb"};
        for (int k = 1; k <= 11; ++k) n.push_back("voice" + std::to_string(k));
        return n;
    }();
    return names;
}

AudioClip synthesizeClip(std::string_view name, int rate) {
    AudioClip clip;
    clip.sampleRate = rate;
    if (name == "cheer")
        clip.samples = cheer(rate);
    else if (name == "ouch")
        clip.samples = ouch(rate);
    else if (name == "defeat")
        clip.samples = defeat(rate);
    else if (name == "music")
        clip.samples = music(rate);
    else if (name == "click")
        clip.samples = click(rate);
    else if (name == "eat")
        clip.samples = eat(rate);
    else if (name == "boost")
        clip.samples = boost(rate);
    else if (name == "absorb")
        clip.samples = absorb(rate);
    else if (name.starts_with("voice")) {
        int k = 0;
        for (char c : name.substr(5)) {
            if (c < '0' || c > '9') return clip;
            k = k * 10 + (c - '0');
        }
        if (k >= 1 && k <= 11) clip.samples = voice(k, rate);
    }
    float peak = name == "music" ? 0.45f : 0.8f;
    normalize(clip.samples, peak);
    return clip;
}

}  // namespace hr
