#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Pulses.h"

namespace hr::test {
namespace {

constexpr float kTolerance = 1e-4f;

// Frames of 0.05 s: at the default 0.3 units per second a pulse moves 0.015 per frame.
class PulsesTest : public ::testing::Test {
protected:
    GameObject& object(Vec3 scale) {
        GameObject& o = world.create("pulse");
        o.setLocalScale(scale);
        return o;
    }
    // The x scale after each of `frames` frames.
    std::vector<float> trace(const GameObject& o, int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            driver.runFrame();
            xs.push_back(o.localScale().x);
        }
        return xs;
    }

    World world{5};
    HeadlessDriver driver{world, 0.05f};
};

TEST_F(PulsesTest, ButtonZSwingsBetweenJustBelowTheBaseAndJustAboveThePeak) {
    GameObject& o = object({1, 1, 3});
    o.add<ButtonZ>();
    const std::vector<float> xs = trace(o, 40);

    EXPECT_NEAR(xs[0], 0.985f, kTolerance);  // the first frame shrinks
    EXPECT_NEAR(xs[1], 1.0f, kTolerance);
    EXPECT_NEAR(xs[15], 1.21f, kTolerance);  // first value past 1.2
    EXPECT_NEAR(xs[16], 1.195f, kTolerance);
    // Back down to just below the base (the values sit on a grid that meets the base exactly, so
    // rounding decides whether the turn comes one frame earlier), then up again.
    const float bottom = *std::min_element(xs.begin() + 16, xs.end());
    EXPECT_GE(bottom, 0.985f - kTolerance);
    EXPECT_LE(bottom, 1.0f + kTolerance);
    EXPECT_GT(xs.back(), bottom + 0.1f);
    EXPECT_EQ(o.localScale().y, o.localScale().x);
    EXPECT_EQ(o.localScale().z, 1.0f);
}

TEST_F(PulsesTest, SpeedAndPeakAreTakenAsSet) {
    GameObject& o = object({2, 2, 1});
    ButtonZfix& pulse = o.add<ButtonZfix>();
    pulse.speed = 0.6f;  // 0.03 per frame
    pulse.scale = 1.5f;  // peak 3
    const std::vector<float> xs = trace(o, 40);
    EXPECT_NEAR(xs[0], 1.97f, kTolerance);
    const float top = *std::max_element(xs.begin(), xs.end());
    EXPECT_GT(top, 3.0f);
    EXPECT_LE(top, 3.0f + 0.03f + kTolerance);
}

TEST_F(PulsesTest, DuringAPauseButtonZPulsesOnAndButtonZfixStandsStill) {
    GameObject& free = object(Vec3::one());
    free.add<ButtonZ>();
    GameObject& fixed = object(Vec3::one());
    fixed.add<ButtonZfix>();
    world.time().timeScale = 0;
    driver.runFrames(10);
    EXPECT_NEAR(free.localScale().x, 0.985f + 9 * 0.015f, kTolerance);
    EXPECT_NEAR(fixed.localScale().x, 1.0f, kTolerance);

    world.time().timeScale = 1;
    driver.runFrame();
    EXPECT_NEAR(fixed.localScale().x, 0.985f, kTolerance);
}

// A base of 0.9 keeps the swing's values off the exact base and peak, where rounding would decide.
TEST_F(PulsesTest, ScaleZfromZeroAppearsOvershootsSettlesAndWithZoomSpeedZeroStaysStill) {
    GameObject& o = object(Vec3::one() * 0.9f);
    o.add<ScaleZfromZero>();
    world.time().timeScale = 0;  // it runs on real time
    const std::vector<float> xs = trace(o, 200);

    EXPECT_LT(std::abs(xs[0]), 0.02f);  // from nothing
    const float peak = *std::max_element(xs.begin(), xs.end());
    EXPECT_GT(peak, 1.08f);
    EXPECT_LE(peak, 1.08f + 0.015f + kTolerance);
    const float last = xs.back();
    EXPECT_LT(last, 0.9f);
    EXPECT_GT(last, 0.9f - 0.015f - kTolerance);
    EXPECT_EQ(xs[120], last);  // still for the last few seconds
}

TEST_F(PulsesTest, ScaleZfromZeroPulsesAtZoomSpeedAfterItsAppearance) {
    GameObject& o = object(Vec3::one() * 0.9f);
    ScaleZfromZero& pulse = o.add<ScaleZfromZero>();
    pulse.startSpeed = 0.6f;  // 0.03 per frame while appearing
    pulse.zoomSpeed = 0.14f;  // 0.007 per frame afterwards
    const std::vector<float> xs = trace(o, 200);

    EXPECT_NEAR(xs[1] - xs[0], 0.03f, kTolerance);
    // Appearance: up past the peak and back below the base; from there on the slower pulse.
    const size_t peak = std::max_element(xs.begin(), xs.begin() + 60) - xs.begin();
    EXPECT_GT(xs[peak], 1.08f);
    size_t settled = peak;
    while (xs[settled] >= 0.9f) ++settled;
    for (size_t i = settled + 1; i < xs.size(); ++i)
        ASSERT_NEAR(std::abs(xs[i] - xs[i - 1]), 0.007f, kTolerance) << "frame " << i;
    EXPECT_GT(*std::max_element(xs.begin() + settled, xs.end()), 1.08f);
}

}  // namespace
}  // namespace hr::test
