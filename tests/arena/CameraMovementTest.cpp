/*
 * Runs the camera follower frame by frame and compares its position with a fixed offset from the
 * hero, checking too that its rotation is left alone and that it stops once the hero is destroyed.
 */
#include "arena/ArenaFixture.h"
#include "arena/CameraMovement.h"

namespace hr::test {
namespace {

TEST(CameraMovementTest, EasesTowardTheHeroOffsetByDtTimesSpeedClamped) {
    struct Case {
        float speed;
        float fraction;
    };
    // The step is speed / 60 of the way, capped at 1: speed 30 covers half, so the camera lands at
    // (5, 9, -2.75), and 240 does not overshoot.
    for (Case c : {Case{60, 1}, Case{240, 1}, Case{30, 0.5f}, Case{0, 0}}) {
        SCOPED_TRACE(c.speed);
        ArenaScene s;
        s.build(0, [&] {
            s.addLeader("Hero", false, {10, 0, 10});
            s.camera->add<CameraMovement>().speed = c.speed;
        });
        const Quat tilt = Quat::euler(50, 0, 0);
        s.camera->setPositionAndRotation({0, 0, 0}, tilt);
        const Quat before = s.camera->rotation();
        s.driver.runFrame();
        // Hero (10, 0, 10) plus the offset (0, 18, -15.5).
        const Vec3 goal{10, 18, -5.5f};
        const Vec3 expected = goal * c.fraction;
        EXPECT_NEAR(s.camera->position().x, expected.x, 1e-4f);
        EXPECT_NEAR(s.camera->position().y, expected.y, 1e-4f);
        EXPECT_NEAR(s.camera->position().z, expected.z, 1e-4f);
        EXPECT_EQ(s.camera->rotation(), before);
    }
}

TEST(CameraMovementTest, HoldsStillOnceTheHeroIsGone) {
    ArenaScene s;
    s.build(0, [&] {
        s.addLeader("Hero", false, {10, 0, 10});
        s.camera->add<CameraMovement>().speed = 3;
    });
    s.driver.runFrames(5);
    s.world.destroy(s.leaders[0].leader);
    s.driver.runFrame();
    // Read only after the frame in which the hero goes.
    const Vec3 held = s.camera->position();
    s.driver.runFrames(30);
    EXPECT_EQ(s.camera->position(), held);
}

}  // namespace
}  // namespace hr::test
