// The engine's invariant checks: loud with debug checks on, absent without them.
#include <gtest/gtest.h>

#include "platform/core/Assert.h"
#include "platform/core/World.h"

namespace hr {
namespace {

TEST(AssertTest, AFailedCheckStopsNamingItsPlaceAndMessage) {
#if !HR_DEBUG_CHECKS
    GTEST_SKIP() << "the checks are compiled out";
#else
    // EXPECT_DEATH runs the statement in a child process and matches what it prints to stderr, so
    // the deliberately false check does not end the test run itself.
    EXPECT_DEATH(HR_ASSERT(1 + 1 == 3, "arithmetic broke"),
                 "ASSERT: .*AssertTest\\.cpp:[0-9]+: arithmetic broke \\(1 \\+ 1 == 3\\)");
    int evaluated = 0;
    // A macro that expanded its condition twice would leave the counter at 2.
    HR_ASSERT(++evaluated == 1, "the condition runs once");
    EXPECT_EQ(evaluated, 1);
#endif
}

TEST(AssertTest, AReferenceToASlotTheWorldNeverHadStops) {
#if !HR_DEBUG_CHECKS
    GTEST_SKIP() << "the checks are compiled out";
#else
    World world;
    ObjectRef live = world.create("One").ref();
    // The world holds one object, so an index 100000 past it names no slot.
    const ObjectRef forged(&world, live.index() + 100000, 1);
    EXPECT_DEATH((void)forged.get(), "a reference names a slot this world never had");
#endif
}

TEST(AssertTest, WithoutDebugChecksTheConditionIsNotEvenEvaluated) {
#if HR_DEBUG_CHECKS
    GTEST_SKIP() << "the checks are on";
#else
    int evaluated = 0;
    // Evaluated, this would fail as 1 > 5 and leave the counter at 1.
    HR_ASSERT(++evaluated > 5, "never checked");
    EXPECT_EQ(evaluated, 0);
#endif
}

}  // namespace
}  // namespace hr
