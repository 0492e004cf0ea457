/*
 * These tests step the local social SDK by hand: initialize only records the request, and later
 * pump calls, one per frame, bring it to completion. The completion callback runs once whether or
 * not initialisation succeeds, so callers must ask isInitialized for the outcome.
 */
#include <gtest/gtest.h>

#include "backends/local/LocalSocialSdk.h"
#include "services/ServiceTestSupport.h"

namespace hr::test {
namespace {

TEST(LocalSocialSdkTest, InitialisationCompletesOnTheFramePumpNotInsideTheCall) {
    for (int frames : {1, 3}) {
        SCOPED_TRACE(frames);
        LocalSocialSdk sdk({.framesToInitialize = frames});
        int completions = 0;
        bool initialisedInCallback = false;
        sdk.initialize(
            [&] {
                ++completions;
                initialisedInCallback = sdk.isInitialized();
            },
            {});
        EXPECT_EQ(completions, 0);
        // With 3 frames, pumps 1 and 2 must leave it pending; the third completes it.
        for (int pump = 1; pump < frames; ++pump) sdk.pump();
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(sdk.isInitialized());
        sdk.pump();
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(initialisedInCallback);
        sdk.pump();
        EXPECT_EQ(completions, 1);
    }
}

TEST(LocalSocialSdkTest, AFailingInitialisationStillCompletesButLeavesItUninitialised) {
    LocalSocialSdk sdk({.initSucceeds = false});
    int completions = 0;
    sdk.initialize([&] { ++completions; }, {});
    sdk.pump();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sdk.isInitialized());
}

TEST(LocalSocialSdkTest, ActivationsCountOnlyOnceInitialised) {
    ThreadSafeLog log;
    LocalSocialSdk sdk;
    sdk.activateApp();
    EXPECT_EQ(sdk.activationCount(), 0);
    EXPECT_EQ(log.errors().size(), 1u);

    // Activating inside the callback already counts. The early call was dropped, not queued, so
    // the total is 2.
    sdk.initialize([&] { sdk.activateApp(); }, {});
    sdk.pump();
    sdk.activateApp();
    EXPECT_EQ(sdk.activationCount(), 2);
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
}  // namespace hr::test
