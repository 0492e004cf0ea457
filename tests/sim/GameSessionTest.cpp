// The programs' session comes with the local services in place and their per-frame pump running.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStoreContract.h"
#include "services/AnalyticsLogger.h"
#include "sim/GameSession.h"

namespace hr::test {
namespace {

TEST(GameSessionTest, ALoggerInTheSessionReachesTheLocalServices) {
    ScratchDir dir;
    SessionOptions options;
    options.dataDir = dir.path().string();
    GameSession session = createSession(options, "game");
    World& world = *session.world;
    ASSERT_EQ(world.services().analytics, session.analytics.get());
    ASSERT_EQ(world.services().device, session.device.get());

    AnalyticsLogger& logger = world.create("Analytics").add<AnalyticsLogger>();
    HeadlessDriver driver(world);
    driver.runFrames(3);
    EXPECT_TRUE(session.social->isInitialized());  // through the frame pump
    EXPECT_GE(session.social->activationCount(), 1);

    logger.ReportEvent("firstScene");
    session.analytics->waitForDependencyChecks();
    EXPECT_EQ(logger.dependencyStatus(), dependency::kAvailable);

    // The match scene reports events of its own; ours are the two consecutive firstScene lines.
    std::ifstream in(dir.path() / "events.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto byName = std::find(lines.begin(), lines.end(), R"({"name": "firstScene", "params": []})");
    ASSERT_NE(byName, lines.end());
    ASSERT_NE(byName + 1, lines.end());
    const std::string expectedStart =
        R"({"name": "firstScene", "params": [{"name": "deviceUniqueIdentifier", )"
        R"("type": "text", "value": ")" +
        session.device->deviceUniqueIdentifier() + R"("}, {"name": "timeStamp", "type": "int64", "value": )";
    EXPECT_EQ(byName[1].rfind(expectedStart, 0), 0u) << byName[1];
}

}  // namespace
}  // namespace hr::test
