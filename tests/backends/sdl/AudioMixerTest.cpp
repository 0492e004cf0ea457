/*
 * These tests feed play and stop events to the mixer and compare the samples it produces with
 * values worked out by hand. Each voice belongs to a source number, reads its clip at a speed set
 * by pitch, and is scaled by its own volume and the master volume. The clip and the mixer share
 * one sample rate, so at pitch 1 each output frame reads exactly one clip sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/sdl/AudioMixer.h"

namespace hr::test {
namespace {

constexpr int kRate = 1000;

// A mixer with one clip "ramp" of 100 samples holding 0.01, 0.02, ...: easy to read back.
class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() {
        AudioClip ramp;
        ramp.sampleRate = kRate;
        // Sample i holds 0.005 * (i + 1), from 0.005 up to 0.5, so an output value tells which
        // sample was read.
        for (int i = 0; i < 100; ++i) ramp.samples.push_back(0.005f * float(i + 1));
        mixer.addClip("ramp", ramp);
    }
    AudioEvent play(uintptr_t source, float pitch = 1, bool loop = false, float volume = 1) {
        return {AudioEvent::Play, source, "ramp", volume, pitch, loop};
    }
    std::vector<float> mixMono(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        mixer.mix(out.data(), frames, 1);
        return out;
    }
    AudioMixer mixer{kRate};
};

TEST_F(AudioMixerTest, OneShotPlaysOnceAndEnds) {
    mixer.apply(play(1));
    auto out = mixMono(150);
    EXPECT_NEAR(out[0], 0.005f, 1e-6f);
    EXPECT_NEAR(out[99], 0.5f, 1e-6f);
    EXPECT_EQ(out[120], 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST_F(AudioMixerTest, PitchResamplesSoDoublePitchEndsInHalfTheTime) {
    mixer.apply(play(1, 2.0f));
    auto out = mixMono(60);
    EXPECT_NEAR(out[1], 0.015f, 1e-6f);  // every second sample
    // At pitch 2, frame 49 reads sample 98; frame 50 would read sample 100, past the end.
    EXPECT_GT(out[49], 0.0f);
    EXPECT_EQ(out[55], 0.0f);
    mixer.apply(play(2, 0.5f));
    auto slow = mixMono(4);
    EXPECT_NEAR(slow[1], 0.0075f, 1e-6f);  // halfway between the first two samples
}

TEST_F(AudioMixerTest, LoopsWrapAndStopEndsThem) {
    mixer.apply(play(1, 1, true));
    auto out = mixMono(250);
    EXPECT_NEAR(out[100], out[0], 1e-6f);
    EXPECT_NEAR(out[230], out[30], 1e-6f);
    EXPECT_EQ(mixer.activeVoices(), 1u);
    mixer.apply({AudioEvent::Stop, 1, "ramp", 1, 1, true});
    EXPECT_EQ(mixer.activeVoices(), 0u);
    EXPECT_EQ(mixMono(10)[5], 0.0f);
}

TEST_F(AudioMixerTest, VolumesAndListenerScaleAndPlayingAgainRestarts) {
    mixer.setMasterVolume(0.5f);
    mixer.apply(play(1, 1, false, 0.5f));
    // Master 0.5 times voice 0.5 gives the factor 0.25.
    EXPECT_NEAR(mixMono(1)[0], 0.005f * 0.25f, 1e-7f);
    mixer.apply(play(1));  // the same source again: one voice, from the start
    EXPECT_EQ(mixer.activeVoices(), 1u);
    EXPECT_NEAR(mixMono(1)[0], 0.005f * 0.5f, 1e-7f);
}

TEST_F(AudioMixerTest, UnknownClipsAreSilentAndVoicesAreCapped) {
    mixer.apply({AudioEvent::Play, 9, "nope", 1, 1, false});
    EXPECT_EQ(mixer.activeVoices(), 0u);
    mixer.apply(play(100, 1, true));
    for (uintptr_t s = 1; s <= AudioMixer::kMaxVoices + 5; ++s) mixer.apply(play(s));
    EXPECT_EQ(mixer.activeVoices(), AudioMixer::kMaxVoices);
    // The loop survived the cap: after the one-shots end it still plays.
    mixMono(300);
    EXPECT_EQ(mixer.activeVoices(), 1u);
}

TEST_F(AudioMixerTest, ManyVoicesAreLimitedNotClipped) {
    for (uintptr_t s = 1; s <= 20; ++s) mixer.apply(play(s));
    auto out = mixMono(100);
    for (float v : out) EXPECT_LE(std::fabs(v), 1.0f);
    // Unlimited, 20 voices at 0.5 would add up to 10; the limiter must bring that under 1 yet keep
    // it loud.
    EXPECT_GT(out[99], 0.8f);
}

}  // namespace
}  // namespace hr::test
