/*
 * Runs Rotate and Rotate2 for a known time and compares the resulting rotation with one built
 * directly from angles.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Spinners.h"

namespace hr::test {
namespace {

constexpr float kDegrees = 0.05f;

// Twenty frames of 0.05 s make one second.
class SpinnersTest : public ::testing::Test {
protected:
    World world{6};
    HeadlessDriver driver{world, 0.05f};
};

TEST_F(SpinnersTest, RotateTurnsAboutTheObjectsOwnAxes) {
    GameObject& o = world.create("coin");
    const Quat tilt = Quat::euler(90, 0, 0);
    o.setRotation(tilt);
    o.add<Rotate>().RotVector3 = {0, 45, 0};
    driver.runFrames(20);
    // Multiplying the turn on the right applies it about the tilted object's own axes; on the left
    // it would be about the world's.
    EXPECT_LT(angleBetween(o.rotation(), tilt * Quat::euler(0, 45, 0)), kDegrees);

    world.time().timeScale = 0;
    const Quat paused = o.rotation();
    driver.runFrames(20);
    EXPECT_EQ(o.rotation(), paused);
}

TEST_F(SpinnersTest, Rotate2TurnsAboutTheWorldVerticalKeepingItsTilt) {
    GameObject& parent = world.create("stand");
    // The tilted parent makes its own vertical differ from the world's, so a turn about the wrong
    // one would show.
    parent.setRotation(Quat::euler(0, 0, 30));
    GameObject& o = world.create("arrow", parent.ref());
    const Vec3 start{20, 30, 10};
    o.setRotation(Quat::euler(start));
    o.add<Rotate2>();
    driver.runFrames(20);
    // The default speed gives 100 degrees after 1 s and 150 after 1.5 s.
    EXPECT_LT(angleBetween(o.rotation(), Quat::euler(start + Vec3{0, 100, 0})), kDegrees);
    driver.runFrames(10);
    EXPECT_LT(angleBetween(o.rotation(), Quat::euler(start + Vec3{0, 150, 0})), kDegrees);
}

}  // namespace
}  // namespace hr::test
