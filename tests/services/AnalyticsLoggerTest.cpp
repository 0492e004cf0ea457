/*
 * Checks what the analytics logger sends to its SDK, how it starts the social SDK and how it takes
 * the result of a dependency check. Each test wires recording or local services into a fresh
 * world, adds a logger, and reads back the calls. Reports reach the recorder at once, while
 * start-up work needs driver frames: the first runs Start, and later ones pump the social SDK's
 * completion. The dependency result can arrive on another thread, even after the logger has been
 * removed. Services must be replaced before the logger's first frame, since Start uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "backends/local/AnalyticsFileSink.h"
#include "backends/local/LocalSocialSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStoreContract.h"
#include "services/AnalyticsLogger.h"
#include "services/ServiceTestSupport.h"

namespace hr::test {
namespace {

// "name=type:value" per parameter, so a whole list compares and prints in one line.
std::vector<std::string> describe(const std::vector<AnalyticsParameter>& parameters) {
    std::vector<std::string> out;
    for (const AnalyticsParameter& p : parameters) {
        // get_if gives null when the value is not text, and the other branch then reads an int64;
        // std::get would throw on a type that does not match.
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            out.push_back(p.name + "=text:" + *text);
        } else {
            out.push_back(p.name + "=int64:" + std::to_string(std::get<int64_t>(p.value)));
        }
    }
    return out;
}

// The driver holds a reference to the world, so it is declared after it. The services are plain
// members that the tests change directly, for example by moving the device's clock.
class AnalyticsLoggerTest : public ::testing::Test {
protected:
    AnalyticsLoggerTest() {
        Services& services = world.services();
        services.analytics = &analytics;
        services.social = &social;
        services.device = &device;
        // The social SDK finishes its work only when pumped, so a test decides by running frames
        // when a completion arrives.
        services.framePumps.push_back([this] { social.pump(); });
    }

    // Each call makes a new object, even under a name already in use. The returned reference is
    // good only until that object is destroyed.
    AnalyticsLogger& addLogger(const char* name = "Analytics") {
        return world.create(name).add<AnalyticsLogger>();
    }

    // Reads the clock at the moment of the call, so take it while the clock still shows the time
    // of the report being checked.
    std::vector<std::string> standard() const {
        return {"deviceUniqueIdentifier=text:" + device.id,
                "timeStamp=int64:" + std::to_string(device.ticks)};
    }

    World world{7};
    RecordingAnalytics analytics;
    LocalSocialSdk social;
    ClockDevice device;
    HeadlessDriver driver{world};
};

TEST_F(AnalyticsLoggerTest, AnEventWithoutDataGoesOutByNameThenWithTheTwoStandardParameters) {
    AnalyticsLogger& logger = addLogger();
    logger.ReportEvent("firstScene");

    // An event reported without data makes two calls, the bare name first; one with data makes a
    // single call.
    ASSERT_EQ(analytics.calls.size(), 2u);
    EXPECT_EQ(analytics.calls[0].name, "firstScene");
    EXPECT_TRUE(analytics.calls[0].byNameAlone);
    EXPECT_EQ(analytics.calls[1].name, "firstScene");
    EXPECT_FALSE(analytics.calls[1].byNameAlone);
    EXPECT_EQ(describe(analytics.calls[1].parameters), standard());
}

TEST_F(AnalyticsLoggerTest, AnEventWithDataGoesOutOnceStandardParametersFirstValuesAsText) {
    AnalyticsLogger& logger = addLogger();
    // Covers numbers, a negative, zero and text. Nine billion does not fit in 32 bits, so its text
    // shows that the value is carried in 64.
    logger.ReportEvent("level_finish", {{"level_number", 1},
                                        {"level_name", "stage_1"},
                                        {"level_random", 0},
                                        {"time", -45},
                                        {"big", int64_t{9'000'000'000}},
                                        {"result", "win"}});

    ASSERT_EQ(analytics.calls.size(), 1u);
    EXPECT_FALSE(analytics.calls[0].byNameAlone);
    std::vector<std::string> expected = standard();
    for (const char* entry : {"level_number=text:1", "level_name=text:stage_1", "level_random=text:0",
                              "time=text:-45", "big=text:9000000000", "result=text:win"})
        expected.push_back(entry);
    EXPECT_EQ(describe(analytics.calls[0].parameters), expected);
}

TEST_F(AnalyticsLoggerTest, TextZeroAndIntZeroBothGoOutAsTheTextZero) {
    AnalyticsLogger& logger = addLogger();
    logger.ReportEvent("level_start", {{"level_random", "0"}});
    logger.ReportEvent("level_finish", {{"level_random", 0}});
    logger.ReportEvent("empty_but_given", {});

    ASSERT_EQ(analytics.calls.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // Two standard parameters come first, so the single given one is the third, at index 2.
        ASSERT_EQ(analytics.calls[i].parameters.size(), 3u);
        EXPECT_EQ(describe(analytics.calls[i].parameters)[2], "level_random=text:0");
    }
    // An empty dictionary is still a dictionary: one call, the standard parameters only.
    EXPECT_EQ(describe(analytics.calls[2].parameters), standard());
}

TEST_F(AnalyticsLoggerTest, TimeStampIsTheDevicesUtcClockInHundredNanosecondTicks) {
    AnalyticsLogger& logger = addLogger();
    logger.ReportEvent("a", {});
    // The clock is moved by hand by one second, which must show up as exactly 10,000,000 ticks
    // between the two stamps.
    device.ticks += kTicksPerSecond;
    logger.ReportEvent("b", {});

    ASSERT_EQ(analytics.calls.size(), 2u);
    // Index 1 is the time stamp; index 0 holds the device identifier.
    const int64_t first = std::get<int64_t>(analytics.calls[0].parameters[1].value);
    const int64_t second = std::get<int64_t>(analytics.calls[1].parameters[1].value);
    EXPECT_EQ(second - first, 10'000'000);
}

TEST_F(AnalyticsLoggerTest, InstanceIsTheLastLoggerCreatedAndNoneOnceItIsRemoved) {
    EXPECT_FALSE(AnalyticsLogger::Instance());
    // Reporting through an empty Instance is allowed and does nothing, so callers need no check of
    // their own.
    AnalyticsLogger::Instance().ReportEvent("dropped");
    AnalyticsLogger::Instance().ReportEvent("dropped too", {{"a", 1}});
    EXPECT_TRUE(analytics.calls.empty());

    AnalyticsLogger& first = addLogger("First");
    EXPECT_EQ(AnalyticsLogger::Instance().get(), &first);
    AnalyticsLogger& second = addLogger("Second");
    EXPECT_EQ(AnalyticsLogger::Instance().get(), &second);

    AnalyticsLogger::Instance().ReportEvent("gp_farmerKill");
    // One event without data accounts for both calls. The count must still be 2 after the later
    // report is dropped.
    EXPECT_EQ(analytics.calls.size(), 2u);

    // The removal is complete only after a frame. The first logger still exists then, but Instance
    // does not fall back to it.
    world.find("Second")->destroy();
    driver.runFrame();
    EXPECT_FALSE(AnalyticsLogger::Instance());
    AnalyticsLogger::Instance().ReportEvent("dropped");
    EXPECT_EQ(analytics.calls.size(), 2u);
}

TEST_F(AnalyticsLoggerTest, TheLoggerSurvivesSceneLoads) {
    world.registerScene("first", [this](World&) { addLogger(); });
    // The menu scene adds no logger of its own, so one found after the change must come from the
    // first scene.
    world.registerScene("menu", [](World& w) { w.create("MenuOnly"); });
    world.loadSceneNow("first");
    world.loadScene("menu");
    driver.runFrames(2);

    EXPECT_EQ(world.activeScene(), "menu");
    ASSERT_TRUE(world.find("Analytics"));
    EXPECT_EQ(AnalyticsLogger::Instance().get(), world.find("Analytics")->get<AnalyticsLogger>());
}

TEST_F(AnalyticsLoggerTest, StartingInitialisesTheSocialSdkAndActivatesOnceItCompletes) {
    addLogger();
    driver.runFrame();  // Start: initialisation requested, not finished yet
    EXPECT_TRUE(social.initializing());
    EXPECT_EQ(social.activationCount(), 0);

    driver.runFrame();  // the pump delivers the completion
    EXPECT_TRUE(social.isInitialized());
    EXPECT_EQ(social.activationCount(), 1);
    // More frames must not activate the SDK a second time.
    driver.runFrames(5);
    EXPECT_EQ(social.activationCount(), 1);
}

TEST_F(AnalyticsLoggerTest, AnAlreadyInitialisedSocialSdkIsActivatedAtStart) {
    // Initialisation is completed before the logger exists, so Start has to activate the SDK
    // without waiting for a completion.
    social.initialize({}, {});
    social.pump();
    addLogger();
    driver.runFrame();
    EXPECT_EQ(social.activationCount(), 1);
    EXPECT_FALSE(social.initializing());
}

TEST_F(AnalyticsLoggerTest, AFailedSocialInitialisationIsNotedAndNotRetried) {
    LocalSocialSdk failing(LocalSocialSdk::Options{.initSucceeds = false});
    world.services().social = &failing;
    // The pump refers to a local object, so no frame may run once this test's body has ended.
    world.services().framePumps.push_back([&failing] { failing.pump(); });
    ThreadSafeLog log;
    addLogger();
    driver.runFrames(5);

    EXPECT_FALSE(failing.isInitialized());
    EXPECT_FALSE(failing.initializing());
    EXPECT_EQ(failing.activationCount(), 0);
    // A failed initialisation is written as a debug line and not as an error.
    EXPECT_TRUE(log.errors().empty());
    int failureLines = 0;
    for (const std::string& line : log.debugs())
        failureLines += line.find("SOCIAL:") == 0 && line.find("fail") != std::string::npos;
    // Each matching line adds one. Exactly one after five frames shows that the failure was not
    // followed by another failed try.
    EXPECT_EQ(failureLines, 1);
}

TEST_F(AnalyticsLoggerTest, TheDependencyCheckResultIsStoredFromAnotherThread) {
    struct Case {
        int status;
        const char* name;
        size_t errorLines;
    };
    // The first round's logger is still alive in the second. Clearing the pending checks makes
    // index 0 belong to the new logger, and a fresh log keeps the error counts apart.
    for (const Case& c : {Case{dependency::kAvailable, "Available", 0},
                          Case{dependency::kUnavailableMissing, "UnavailableMissing", 1}}) {
        SCOPED_TRACE(c.name);
        analytics.pendingChecks.clear();
        ThreadSafeLog log;
        AnalyticsLogger& logger = addLogger();
        EXPECT_EQ(logger.dependencyStatus(), dependency::kUnavailableOther);
        driver.runFrame();
        ASSERT_EQ(analytics.pendingChecks.size(), 1u);
        // Start has only asked for the check; the status keeps its initial value until the
        // completion is called.
        EXPECT_EQ(logger.dependencyStatus(), dependency::kUnavailableOther);

        // Runs the completion on a different thread. Joining before the status is read guarantees
        // that the stored value is visible here.
        std::thread worker([&] { analytics.pendingChecks[0](c.status, c.name); });
        worker.join();
        EXPECT_EQ(logger.dependencyStatus(), c.status);
        const std::vector<std::string> errors = log.errors();
        ASSERT_EQ(errors.size(), c.errorLines);
        if (!errors.empty()) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(errors[0].rfind("ANALYTICS: ", 0), 0u) << errors[0];
            EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
        }
        // Events still go out whatever the check said.
        logger.ReportEvent("after_check", {});
        EXPECT_EQ(analytics.calls.back().name, "after_check");
    }
}

TEST_F(AnalyticsLoggerTest, ALoggerRemovedBeforeTheCheckCompletesIsNotTouchedByTheCompletion) {
    ScratchDir dir;
    // The sink holds back the result, which leaves time to remove the logger while its check is
    // still running.
    AnalyticsFileSink sink(dir.path().string(), {.dependencyStatus = dependency::kUnavailableUpdating,
                                                 .holdDependencyChecks = true});
    world.services().analytics = &sink;
    ThreadSafeLog log;
    addLogger();
    driver.runFrame();  // Start: the check is running, held on the sink's worker
    world.find("Analytics")->destroy();
    driver.runFrame();
    ASSERT_FALSE(AnalyticsLogger::Instance());

    sink.releaseDependencyChecks();
    // Waits for the completion to finish on its worker, so that its line is in the log before the
    // log is read. The error is still reported although the logger is gone.
    sink.waitForDependencyChecks();
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UnavailableUpdating"), std::string::npos) << errors[0];
}

TEST_F(AnalyticsLoggerTest, WithoutAnAnalyticsSdkReportsAreDroppedQuietly) {
    // Without an SDK there is nothing to run a check, so the status stays at its initial value;
    // the reports must simply return.
    world.services().analytics = nullptr;
    AnalyticsLogger& logger = addLogger();
    driver.runFrames(2);
    logger.ReportEvent("firstScene");
    logger.ReportEvent("level_start", {{"level_number", 1}});
    EXPECT_EQ(logger.dependencyStatus(), dependency::kUnavailableOther);
}

}  // namespace
}  // namespace hr::test
