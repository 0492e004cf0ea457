#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "arena/Names.h"
#include "backends/sdl/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "sim/Autopilot.h"
#include "state/SceneNames.h"
#include "support/ShippedWorld.h"

namespace hr::test {
namespace {

constexpr int kRate = 22050;
constexpr int kChannels = 2;
constexpr float kFrameTime = 1.0f / 60.0f;

// The shipped game scene heard as the window plays it: the scene loads first, with nobody
// listening to the audio bus; then the audio backend turns the bus on and, every frame after the
// world's tick, hands the drained requests to the mixer, whose output is kept here.
class SceneAudioTest : public ::testing::Test {
protected:
    SceneAudioTest() {
        shipped.load(names::kSceneGame);
        audio::setBusEnabled(true);
        mixer.addSynthClips();
        shipped.driver.setInputScript([this](uint64_t f, Input& in) { pilot.drive(f, in); });
    }
    ~SceneAudioTest() override { audio::setBusEnabled(false); }

    // Plays frames until `seconds` of game have passed, mixing each frame's share of samples.
    void playUntil(double seconds) {
        while (double(frames) * kFrameTime < seconds) {
            shipped.driver.runFrame();
            pilot.afterFrame(frames++);
            mixer.applyFrame(audio::drainEvents(), audio::listenerVolume());
            const size_t due = size_t(std::llround(double(frames) * kFrameTime * kRate));
            const size_t have = output.size() / kChannels;
            output.resize(due * kChannels);
            mixer.mix(output.data() + have * kChannels, int(due - have), kChannels);
        }
    }
    // Root mean square of the mixed output over [from, from + length) seconds.
    double rms(double from, double length) const {
        const size_t a = size_t(from * kRate) * kChannels, b = size_t((from + length) * kRate) * kChannels;
        double sum = 0;
        for (size_t i = a; i < b && i < output.size(); ++i) sum += double(output[i]) * double(output[i]);
        return std::sqrt(sum / double(b - a));
    }
    // The quietest tenth of a second in [from, from + length): music leaves none of them silent,
    // where the game's one-shot sounds come and go.
    double quietestTenth(double from, double length) const {
        double least = 1e9;
        for (double t = from; t + 0.1 <= from + length + 1e-9; t += 0.1) least = std::min(least, rms(t, 0.1));
        return least;
    }
    bool musicPlaying() { return shipped.named(names::kMusic).get<AudioSource>()->isPlaying(); }

    ShippedWorld shipped{3};
    Autopilot pilot{shipped.world};
    AudioMixer mixer{kRate};
    std::vector<float> output;
    uint64_t frames = 0;
};

TEST_F(SceneAudioTest, TheMusicStartedWhileTheSceneLoadedIsHeardThroughoutTheMatch) {
    // The music alone, at its volume, never falls below 0.009 over a tenth of a second.
    constexpr double kAudible = 0.004;
    for (double at : {3.0, 10.0}) {
        playUntil(at + 1.0);
        ASSERT_TRUE(musicPlaying()) << "the match ended before " << at << " s; the hero was caught";
        EXPECT_GT(quietestTenth(at, 1.0), kAudible) << "silence in the second after " << at << " s";
    }
}

}  // namespace
}  // namespace hr::test
