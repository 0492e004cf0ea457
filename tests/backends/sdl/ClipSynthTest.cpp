#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "backends/sdl/ClipSynth.h"

namespace hr::test {
namespace {

float peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

TEST(ClipSynthTest, EveryNamedClipIsAudibleAndNeverClips) {
    // Every clip the scenes ask for by name is among them.
    std::set<std::string> names(synthClipNames().begin(), synthClipNames().end());
    for (const char* used : {"cheer", "ouch", "defeat", "music", "click", "eat", "boost", "absorb"})
        EXPECT_TRUE(names.count(used)) << used;
    for (int k = 1; k <= 11; ++k) EXPECT_TRUE(names.count("voice" + std::to_string(k))) << k;
    for (const std::string& name : synthClipNames()) {
        SCOPED_TRACE(name);
        AudioClip c = synthesizeClip(name, 22050);
        ASSERT_FALSE(c.samples.empty());
        EXPECT_EQ(c.sampleRate, 22050);
        EXPECT_GT(peak(c.samples), 0.3f);
        EXPECT_LE(peak(c.samples), 0.81f);
        EXPECT_LT(c.samples.size(), size_t(22050 * 10));
    }
    EXPECT_TRUE(synthesizeClip("voice12", 22050).samples.empty());
    EXPECT_TRUE(synthesizeClip("voicex", 22050).samples.empty());
    EXPECT_TRUE(synthesizeClip("", 22050).samples.empty());
}

TEST(ClipSynthTest, VoicesDifferAndTheMusicLoopsForSeconds) {
    std::set<int> firstCrossings;
    for (int k = 1; k <= 11; ++k) {
        AudioClip c = synthesizeClip("voice" + std::to_string(k), 22050);
        // Where the wave first turns negative tells the pitch apart.
        for (size_t i = 1; i < c.samples.size(); ++i)
            if (c.samples[i - 1] >= 0 && c.samples[i] < 0) {
                firstCrossings.insert(int(i));
                break;
            }
    }
    EXPECT_GT(firstCrossings.size(), 6u);

    AudioClip music = synthesizeClip("music", 22050);
    double seconds = double(music.samples.size()) / 22050;
    EXPECT_GT(seconds, 3.0);
    EXPECT_LT(seconds, 12.0);
    // The loop point is quiet on both sides, so repeating it makes no click.
    EXPECT_LT(std::fabs(music.samples.back() - music.samples.front()), 0.1f);
}

}  // namespace
}  // namespace hr::test
