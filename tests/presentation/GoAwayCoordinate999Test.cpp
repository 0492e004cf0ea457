/*
 * Follows an effect object through its cycle with GoAwayCoordinate999: armed at creation, parked
 * at kParked when its time is up, then armed again by GoActive. Parking also detaches it and
 * disables the component without removing it, which is why the tests can keep using one away
 * pointer.
 */
#include "match/SceneryFixture.h"
#include "platform/render/ParticleEmitter.h"
#include "presentation/GoAwayCoordinate999.h"

namespace hr::test {
namespace {

class GoAwayCoordinate999Test : public SceneryFixture {
protected:
    static constexpr Vec3 kParked{999, 999, 999};
    ObjectRef effect, burst, carrier;
    GoAwayCoordinate999* away = nullptr;

    void SetUp() override {
        SceneryFixture::SetUp();
        carrier = world.create("pet").ref();
        carrier->setPosition({3, 0, 3});
        GameObject& fx = world.create("killEffect");
        away = &fx.add<GoAwayCoordinate999>();
        GameObject& b = world.create("burst", fx.ref());
        // With no play at the start, the particles the tests count come from GoActive.
        b.add<ParticleEmitter>().playOnStart = false;
        effect = fx.ref();
        burst = b.ref();
    }
    ParticleEmitter& emitter() { return *burst->get<ParticleEmitter>(); }
    // Moves the effect onto the carrier, attached, and re-arms it, as the crowd code does.
    void useOn(const Vec3& at, float seconds) {
        // The order matters: the position is set in world space, attaching then keeps it, and
        // GoActive comes last because the bursts replay where the effect is at that moment.
        effect->setPosition(at);
        effect->setParent(carrier, true);
        away->GoActive(seconds);
    }
};

TEST_F(GoAwayCoordinate999Test, AtCreationTheEffectLeavesAfterHalfASecond) {
    effect->setPosition({1, 1, 1});
    // The counts lie on both sides of 30 frames, half a second at 60 frames per second; 44 and 46
    // frames do the same for 0.75 s below.
    driver.runFrames(29);
    EXPECT_EQ(effect->position(), (Vec3{1, 1, 1}));
    driver.runFrames(2);
    EXPECT_EQ(effect->position(), kParked);
    EXPECT_FALSE(away->enabled());
}

TEST_F(GoAwayCoordinate999Test, GoActiveRearmsItAndTheEffectIsDetachedAndParkedWhenTimeIsUp) {
    driver.runFrames(40);
    ASSERT_FALSE(away->enabled());
    useOn({3, 0.5f, 3}, 0.75f);
    driver.runFrames(44);
    EXPECT_EQ(effect->parent(), carrier) << "still riding on the pet before 0.75 s";
    carrier->setPosition({6, 0, 6});
    // The carrier moved by (3, 0, 3), and the effect followed with its height of 0.5 kept.
    EXPECT_NEAR(distance(effect->position(), {6, 0.5f, 6}), 0.0f, 1e-4f);
    driver.runFrames(2);
    EXPECT_FALSE(effect->parent());
    EXPECT_EQ(effect->position(), kParked);
    EXPECT_FALSE(away->enabled());
    carrier->setPosition({0, 0, 0});
    EXPECT_EQ(effect->position(), kParked) << "detached: the pet no longer moves it";
}

TEST_F(GoAwayCoordinate999Test, EveryRearmReplaysTheBurstsWhereTheEffectNowIs) {
    driver.runFrames(40);
    ASSERT_TRUE(emitter().particles().empty());
    useOn({3, 0.5f, 3}, 0.5f);
    ASSERT_EQ(emitter().particles().size(), size_t(emitter().count));
    EXPECT_EQ(emitter().particles()[0].position, (Vec3{3, 0.5f, 3}));
    driver.runFrames(60);
    EXPECT_TRUE(emitter().particles().empty()) << "the burst ran out";
    useOn({-2, 0.5f, 7}, 0.5f);
    ASSERT_EQ(emitter().particles().size(), size_t(emitter().count));
    EXPECT_NEAR(distance(emitter().particles()[0].position, {-2, 0.5f, 7}), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace hr::test
