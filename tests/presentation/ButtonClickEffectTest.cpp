/*
 * Steps ButtonClickEffect frame by frame and compares the object's scale with hand-worked values.
 * The effect takes the starting x scale as its base, drops to 0.8 of it, grows past it, settles
 * back and removes itself. The later tests cover a paused clock and the second click, where
 * StartPos comes before a new effect is added.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/ButtonClickEffect.h"

namespace hr::test {
namespace {

constexpr float kTolerance = 1e-4f;

// Frames of 0.03 s: the bounce moves 0.045 scale units per frame.
class ButtonClickEffectTest : public ::testing::Test {
protected:
    GameObject& button(Vec3 scale) {
        GameObject& o = world.create("b_play");
        o.setLocalScale(scale);
        return o;
    }
    void expectScale(const GameObject& o, Vec3 expected) {
        const Vec3 s = o.localScale();
        EXPECT_NEAR(s.x, expected.x, kTolerance);
        EXPECT_NEAR(s.y, expected.y, kTolerance);
        EXPECT_NEAR(s.z, expected.z, kTolerance);
    }

    World world{3};
    HeadlessDriver driver{world, 0.03f};
};

TEST_F(ButtonClickEffectTest, DropsGrowsPastTheBaseAndSettlesBack) {
    GameObject& o = button(Vec3::one());
    o.add<ButtonClickEffect>();
    struct Step {
        int frames;  // frames run so far
        float x;
    };
    // 0.8 + 0.045 per frame; the 7th frame would reach 1.115 and stops at the peak 1.1.
    const Step steps[] = {{1, 0.845f}, {4, 0.98f}, {6, 1.07f}, {7, 1.1f},
                          {8, 1.055f}, {9, 1.01f}, {10, 1.0f}};
    int ran = 0;
    for (const Step& s : steps) {
        driver.runFrames(s.frames - ran);
        ran = s.frames;
        SCOPED_TRACE(ran);
        expectScale(o, {s.x, s.x, s.x});
        // The effect is still there on frame 9 and gone with frame 10, the one that reaches the
        // base.
        if (ran < 10) {
            EXPECT_NE(o.get<ButtonClickEffect>(), nullptr);
        }
    }
    EXPECT_EQ(o.get<ButtonClickEffect>(), nullptr);
    driver.runFrames(5);
    expectScale(o, Vec3::one());
}

TEST_F(ButtonClickEffectTest, ANonUniformButtonEndsUniformAtItsStartingXScale) {
    GameObject& o = button({2, 1, 1});
    o.add<ButtonClickEffect>();
    driver.runFrame();
    // The drop is relative but the growth is not: 0.8 * 2 gives 1.6, plus the same 0.045 per frame
    // as for a base of 1.
    expectScale(o, Vec3::one() * (1.6f + 0.045f));
    driver.runFrames(60);
    expectScale(o, {2, 2, 2});
    EXPECT_EQ(o.get<ButtonClickEffect>(), nullptr);
}

TEST_F(ButtonClickEffectTest, APausedClockHoldsTheBounceAtTheDrop) {
    GameObject& o = button(Vec3::one());
    world.time().timeScale = 0;
    o.add<ButtonClickEffect>();
    driver.runFrames(20);
    // The drop needs no game time, so it shows even while the clock stands still; only the growth
    // waits.
    expectScale(o, Vec3::one() * 0.8f);
    world.time().timeScale = 1;
    driver.runFrame();
    expectScale(o, Vec3::one() * 0.845f);
}

TEST_F(ButtonClickEffectTest, ASecondClickRestoresTheSavedScaleThenBouncesFromIt) {
    GameObject& o = button({1.5f, 1.5f, 1});
    o.add<ButtonClickEffect>();
    driver.runFrames(3);
    ASSERT_LT(o.localScale().x, 1.5f);

    // What the click handlers do on a second click.
    o.get<ButtonClickEffect>()->StartPos();
    // Without the restore, the new effect would take the half-grown scale as its base, and each
    // quick click would shrink the button.
    expectScale(o, {1.5f, 1.5f, 1});
    o.add<ButtonClickEffect>();
    driver.runFrame();
    EXPECT_EQ(o.getAll<ButtonClickEffect>().size(), 1u);
    expectScale(o, Vec3::one() * (1.2f + 0.045f));
}

TEST_F(ButtonClickEffectTest, StartPosBeforeTheEffectStartedLeavesTheScaleAlone) {
    GameObject& o = button({1.5f, 1.5f, 1});
    o.add<ButtonClickEffect>().StartPos();
    o.add<ButtonClickEffect>();
    driver.runFrame();
    EXPECT_EQ(o.getAll<ButtonClickEffect>().size(), 1u);
    // 1.2 is 0.8 * 1.5, so the new effect still found the untouched scale of 1.5.
    expectScale(o, Vec3::one() * (1.2f + 0.045f));
}

}  // namespace
}  // namespace hr::test
