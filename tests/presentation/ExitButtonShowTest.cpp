/*
 * Checks that ExitButtonShow holds an object 999 units away along its own right axis until its
 * timer has run out in game time, then puts it back and removes itself.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/ExitButtonShow.h"

namespace hr::test {
namespace {

// Floats near 999 lie about 0.00006 apart, so a position moved out and back need not return bit
// for bit.
constexpr float kTolerance = 1e-3f;

void expectAt(const GameObject& o, Vec3 expected) {
    const Vec3 p = o.position();
    EXPECT_NEAR(p.x, expected.x, kTolerance);
    EXPECT_NEAR(p.y, expected.y, kTolerance);
    EXPECT_NEAR(p.z, expected.z, kTolerance);
}

TEST(ExitButtonShowTest, StaysOffAlongItsOwnRightAxisUntilTheTimeIsUp) {
    struct Case {
        float timer;
        int framesAway;  // at 0.05 s per frame
    };
    // With 0.12 s the object is away after 0.05 and 0.10 s and home at 0.15 s. A zero or negative
    // timer brings it home on the first frame.
    for (const Case& c : {Case{0.12f, 2}, Case{0.0f, 0}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(c.timer);
        World world(4);
        HeadlessDriver driver(world, 0.05f);
        GameObject& o = world.create("b_exit");
        const Vec3 home{1, 2, 3};
        o.setPositionAndRotation(home, Quat::euler(0, 90, 0));
        const Vec3 away = home + o.right() * 999.0f;
        o.add<ExitButtonShow>().timer = c.timer;

        for (int frame = 0; frame < c.framesAway; ++frame) {
            driver.runFrame();
            expectAt(o, away);
        }
        driver.runFrame();
        expectAt(o, home);
        EXPECT_EQ(o.get<ExitButtonShow>(), nullptr);
        driver.runFrames(3);
        expectAt(o, home);
    }
}

TEST(ExitButtonShowTest, APausedClockKeepsItHidden) {
    World world(4);
    HeadlessDriver driver(world, 0.05f);
    GameObject& o = world.create("b_exit");
    o.add<ExitButtonShow>().timer = 0.01f;
    world.time().timeScale = 0;
    driver.runFrames(20);
    // The object is not rotated here, so its right axis is the world's x axis.
    expectAt(o, {999, 0, 0});
    world.time().timeScale = 1;
    driver.runFrame();
    expectAt(o, {0, 0, 0});
}

}  // namespace
}  // namespace hr::test
