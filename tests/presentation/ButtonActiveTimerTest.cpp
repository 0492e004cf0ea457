/*
 * Checks that ButtonActiveTimer takes the "Button" tag away as soon as it is added, gives it back
 * once more than 0.6 s of game time has passed, and then removes itself.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/ButtonActiveTimer.h"

namespace hr::test {
namespace {

// Frames of 0.3 s: two of them make exactly 0.6 s.
class ButtonActiveTimerTest : public ::testing::Test {
protected:
    GameObject& freshButton() {
        GameObject& o = world.create("b_ok");
        o.setTag("Button");
        o.add<ButtonActiveTimer>();
        return o;
    }

    World world{2};
    HeadlessDriver driver{world, 0.3f};
};

// The limit itself is not enough: after two frames (0.6 s) the tag is still away, and the third
// (0.9 s) returns it.
TEST_F(ButtonActiveTimerTest, TheButtonTagReturnsOnTheFirstFramePastSixTenths) {
    GameObject& o = freshButton();
    EXPECT_EQ(o.tag(), "Untagged");
    EXPECT_FALSE(world.findWithTag("Button"));

    driver.runFrames(2);  // exactly 0.6 s
    EXPECT_EQ(o.tag(), "Untagged");
    driver.runFrame();
    EXPECT_EQ(o.tag(), "Button");
    EXPECT_EQ(world.findWithTag("Button").get(), &o);
    EXPECT_EQ(o.get<ButtonActiveTimer>(), nullptr);
}

TEST_F(ButtonActiveTimerTest, GameTimeCountsSoAPauseKeepsTheButtonDeaf) {
    GameObject& o = freshButton();
    world.time().timeScale = 0;
    // Thirty frames would be 9 s, far past the limit, if the pause did not stop the count.
    driver.runFrames(30);
    EXPECT_EQ(o.tag(), "Untagged");
    world.time().timeScale = 1;
    driver.runFrames(3);
    EXPECT_EQ(o.tag(), "Button");
}

}  // namespace
}  // namespace hr::test
