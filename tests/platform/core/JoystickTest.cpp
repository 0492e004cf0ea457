/*
 * Checks the on-screen stick at two levels: the bare mapping from a finger point to stick position
 * and axes, run as a table of cases, and a Joystick component living in a world. For the
 * component, pointer or key state is set first, a tick lets it react, and the result is read back
 * from the world's input and from the two image objects.
 */
#include <gtest/gtest.h>

#include "platform/core/Joystick.h"
#include "platform/core/World.h"

namespace hr::test {
namespace {

struct MapCase {
    const char* name;
    Vec2 finger;
    Vec2 stick;
    Vec2 axes;
};

class JoystickMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(JoystickMapTest, StickFollowsTheFingerWithinTheRadius) {
    const MapCase& c = GetParam();
    // Axes are the finger's offset from the base divided by the radius: (125, 200) is 25 right of
    // the base, and 25 / 50 gives 0.5.
    Joystick::Mapping m = Joystick::map({100, 200}, c.finger, 50);
    EXPECT_NEAR(m.stick.x, c.stick.x, 1e-3f);
    EXPECT_NEAR(m.stick.y, c.stick.y, 1e-3f);
    EXPECT_NEAR(m.axes.x, c.axes.x, 1e-5f);
    EXPECT_NEAR(m.axes.y, c.axes.y, 1e-5f);
}

// In OutsideDiagonal the offset (100, 100) is 141.42 long and is shortened to 50, which leaves
// 35.355 on each side and 0.70711 on each axis.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickMapTest,
    ::testing::Values(MapCase{"AtTheBase", {100, 200}, {100, 200}, {0, 0}},
                      MapCase{"InsideRight", {125, 200}, {125, 200}, {0.5f, 0}},
                      MapCase{"InsideDown", {100, 170}, {100, 170}, {0, -0.6f}},
                      MapCase{"OnTheRim", {100, 250}, {100, 250}, {0, 1}},
                      MapCase{"OutsideIsClamped", {400, 200}, {150, 200}, {1, 0}},
                      MapCase{"OutsideDiagonal", {200, 300}, {135.355f, 235.355f}, {0.70711f, 0.70711f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A joystick with its two images in a small world; frames run by hand.
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        world.input().setScreenSize({500, 1000});
        base = world.create("base").ref();
        stick = world.create("stick").ref();
        Joystick& j = world.create("joystick").add<Joystick>();
        j.base = base;
        j.stick = stick;
        j.radius = 100;
        // The resting place is checked right after this tick, before any touch.
        world.tick(1.0f / 60);
    }
    void frame(bool held, Vec2 at) {
        // The pointer must be set before the tick, or the frame would run on the previous touch.
        world.input().setPointer(held, at);
        world.tick(1.0f / 60);
    }
    Vec2 axes() { return {world.input().axis("Horizontal"), world.input().axis("Vertical")}; }
    World world;
    ObjectRef base, stick;
};

TEST_F(JoystickTest, ATouchLowOnTheScreenPlacesTheBaseAndADragMovesTheStick) {
    EXPECT_EQ(base->position(), (Vec3{250, 160, 0}));  // resting place
    frame(true, {100, 300});
    EXPECT_EQ(base->position(), (Vec3{100, 300, 0}));
    frame(true, {150, 300});
    EXPECT_NEAR(axes().x, 0.5f, 1e-5f);
    EXPECT_EQ(stick->position(), (Vec3{150, 300, 0}));
    frame(true, {100, 900});  // dragging far up is clamped to the rim
    EXPECT_NEAR(axes().y, 1.0f, 1e-5f);
    // The pointer stays where it was, so the zero axes come from letting go, not from its
    // position.
    frame(false, {100, 900});
    EXPECT_EQ(axes(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, ZeroRadiusGivesNoAxes) {
    Joystick::Mapping m = Joystick::map({1, 1}, {50, 50}, 0);
    EXPECT_EQ(m.axes, (Vec2{0, 0}));
}

TEST_F(JoystickTest, ATouchHighOnTheScreenDoesNotSteerButKeysDo) {
    frame(true, {250, 900});
    // This drag is as long as the radius, so x would read 1 had the touch been taken.
    frame(true, {350, 900});
    EXPECT_EQ(axes(), (Vec2{0, 0}));
    frame(false, {350, 900});
    world.input().setAxis("KeyHorizontal", -1);
    frame(false, {0, 0});
    EXPECT_NEAR(axes().x, -1.0f, 1e-5f);
    EXPECT_NEAR(stick->position().x, base->position().x - 100, 1e-3f);
}

}  // namespace
}  // namespace hr::test
