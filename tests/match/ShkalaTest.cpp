/*
 * Checks that the gauge eases its x scale towards fixS, stops after three seconds and starts again
 * on SetScore.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "match/Shkala.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr::test {
namespace {

TEST(Shkala, EasesItsLengthToTheTargetForThreeSecondsThenStops) {
    World world;
    HeadlessDriver driver(world, 0.05f);  // t = 0.5 of the gap per frame
    GameObject& bar = world.create("bar");
    bar.setLocalScale({0, 1, 1});
    auto& gauge = bar.add<Shkala>();
    gauge.fixS = 2;
    // Each frame halves the gap to 2: from 0 to 1, then to 1.5.
    driver.runFrame();
    EXPECT_FLOAT_EQ(bar.localScale().x, 1.0f);
    driver.runFrame();
    EXPECT_FLOAT_EQ(bar.localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(bar.localScale().y, 1.0f);
    driver.runFrames(60);  // past 3 s
    EXPECT_FLOAT_EQ(bar.localScale().x, 2.0f);
    bar.setLocalScale({0.5f, 1, 1});
    // A gauge still easing would have left 0.5 on the first of these frames.
    driver.runFrames(5);
    EXPECT_FLOAT_EQ(bar.localScale().x, 0.5f);  // stopped

    // The new target restarts the easing: half the gap from 0.5 to 2.5 gives 1.5.
    gauge.SetScore(250);
    EXPECT_FLOAT_EQ(gauge.fixS, 2.5f);
    driver.runFrame();
    EXPECT_FLOAT_EQ(bar.localScale().x, 1.5f);
}

}  // namespace
}  // namespace hr::test
