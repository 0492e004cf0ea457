/*
 * Tests the component that removes scenery too far from the hero. Distance is measured only when
 * the piece's own clock passes the check period, so the tests work out from its start timer which
 * frame holds the next check and look at the piece around that frame. The rest covers a missing
 * hero and the varied turn and timer given at creation.
 */
#include <cmath>
#include <string>

#include "match/DestroyFar.h"
#include "match/SceneryFixture.h"

namespace hr::test {
namespace {

class DestroyFarTest : public SceneryFixture {
protected:
    DestroyFar& addPiece(const Vec3& at, ObjectRef* out = nullptr) {
        GameObject& o = world.create("piece");
        o.setPosition(at);
        auto& far = o.add<DestroyFar>();
        if (out) *out = o.ref();
        return far;
    }
    // Frames until the piece's next distance check has run (the check needs the clock above 5).
    static uint64_t framesToCheck(const DestroyFar& far) {
        // The floor counts the steps that do not yet pass the period and the added one passes it:
        // with a period of 5, a timer of 3 and a step of 1/60 s, that is 120 + 1 frames.
        return static_cast<uint64_t>(std::floor((DestroyFar::kCheckPeriod - far.timer) / kDt)) + 1;
    }
};

TEST_F(DestroyFarTest, AtFortyTheObjectStaysAndBeyondItGoesAtItsNextCheck) {
    struct Case {
        float distance;
        bool stays;
    };
    for (Case c : {Case{40.0f, true}, Case{40.01f, false}}) {
        ObjectRef piece;
        DestroyFar& far = addPiece({0, 0, c.distance}, &piece);
        const uint64_t frames = framesToCheck(far);
        driver.runFrames(frames - 1);
        EXPECT_TRUE(piece.alive()) << "no check before the clock passes 5 s, at " << c.distance;
        driver.runFrame();
        EXPECT_EQ(piece.alive(), c.stays) << "at " << c.distance;
        world.destroy(piece);
        driver.runFrame();
    }
}

TEST_F(DestroyFarTest, ChecksOnlyEveryFiveSeconds) {
    ObjectRef piece;
    DestroyFar& far = addPiece({0, 0, 10}, &piece);
    driver.runFrames(framesToCheck(far));
    EXPECT_LT(far.timer, kDt * 1.01f) << "the check resets the clock";
    piece->setPosition({0, 0, 100});
    // 4.9 s after the reset is just short of the next check; the 0.2 s below carry the clock past
    // 5.
    driver.runFrames(static_cast<uint64_t>(4.9f / kDt));
    EXPECT_TRUE(piece.alive()) << "far away, but the next check is not due yet";
    driver.runFrames(static_cast<uint64_t>(0.2f / kDt));
    EXPECT_FALSE(piece.alive());
}

TEST_F(DestroyFarTest, WithTheHeroGoneNothingIsRemoved) {
    ObjectRef piece;
    addPiece({0, 0, 500}, &piece);
    world.destroy(hero);
    // Long enough for two check periods whatever the start timer was.
    driver.runSeconds(12);
    EXPECT_TRUE(piece.alive());
}

TEST_F(DestroyFarTest, CreationTurnsByAnOddEighthTurnAndSpreadsTheFirstChecks) {
    bool seenTurn[4] = {};
    float lowest = 10, highest = -1;
    for (int i = 0; i < 200; ++i) {
        DestroyFar& far = addPiece({float(i), 0, 0});
        const float yaw = far.gameObject().eulerAngles().y;
        // Yaws of 45, 135, 225 and 315 degrees give 0, 1, 2 and 3, so a whole number means an odd
        // eighth turn.
        const float eighths = (yaw - 45.0f) / 90.0f;
        ASSERT_NEAR(eighths, std::round(eighths), 1e-3f) << "yaw " << yaw;
        seenTurn[static_cast<int>(std::lround(eighths)) % 4] = true;
        lowest = std::min(lowest, far.timer);
        highest = std::max(highest, far.timer);
        EXPECT_EQ(far.hero, hero);
    }
    for (bool seen : seenTurn) EXPECT_TRUE(seen);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, DestroyFar::kMaxStartTimer);
    EXPECT_GT(highest - lowest, 2.5f) << "start values spread over [0, 3.17]";
}

}  // namespace
}  // namespace hr::test
