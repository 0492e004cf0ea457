/*
 * These tests feed mouse and finger events to the object that merges them into one pointer with a
 * position and a held state. The first finger down owns the pointer until it lifts. takeHeld is
 * meant to be called once per frame, since reading it also uses up a short tap.
 */
#include <gtest/gtest.h>

#include "backends/sdl/PrimaryPointer.h"

namespace hr::test {
namespace {

TEST(PrimaryPointerTest, MouseDragHoldsAndFollows) {
    PrimaryPointer p;
    EXPECT_FALSE(p.takeHeld());
    p.mouseButton(true, {10, 20}, false);
    p.mouseMove({30, 40}, false);
    EXPECT_TRUE(p.takeHeld());
    EXPECT_EQ(p.position(), (Vec2{30, 40}));
    p.mouseButton(false, {31, 41}, false);
    EXPECT_FALSE(p.takeHeld());
    EXPECT_EQ(p.position(), (Vec2{31, 41}));
}

TEST(PrimaryPointerTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    PrimaryPointer p;
    p.fingerDown(7, {100, 100});
    // The last argument marks a mouse event as made up from a touch; obeying it would move the
    // pointer to 5, 5.
    p.mouseButton(true, {5, 5}, true);
    p.mouseMove({6, 6}, true);
    p.mouseButton(false, {6, 6}, true);
    EXPECT_TRUE(p.takeHeld());
    EXPECT_EQ(p.position(), (Vec2{100, 100}));
}

TEST(PrimaryPointerTest, FirstFingerOwnsThePointerUntilItLifts) {
    PrimaryPointer p;
    p.fingerDown(1, {10, 10});
    p.fingerDown(2, {500, 500});
    p.fingerMove(2, {600, 600});
    p.fingerMove(1, {20, 20});
    p.fingerUp(2, {600, 600});
    EXPECT_TRUE(p.takeHeld());
    EXPECT_EQ(p.position(), (Vec2{20, 20}));
    p.fingerUp(1, {25, 25});
    EXPECT_FALSE(p.takeHeld());
    p.fingerDown(2, {50, 50});  // a new touch takes over now
    EXPECT_TRUE(p.takeHeld());
    EXPECT_EQ(p.position(), (Vec2{50, 50}));
}

TEST(PrimaryPointerTest, ATapBetweenTwoFramesIsHeldForOneFrame) {
    PrimaryPointer p;
    p.fingerDown(3, {10, 10});
    p.fingerUp(3, {10, 10});
    EXPECT_TRUE(p.takeHeld());
    // The first call consumed the tap.
    EXPECT_FALSE(p.takeHeld());
}

TEST(PrimaryPointerTest, ReleaseLetsGoMidDrag) {
    PrimaryPointer p;
    p.mouseButton(true, {1, 1}, false);
    p.release();
    EXPECT_FALSE(p.takeHeld());
    // The real button-up arrives after release and must not bring the hold back.
    p.mouseButton(false, {1, 1}, false);
    EXPECT_FALSE(p.takeHeld());
}

}  // namespace
}  // namespace hr::test
