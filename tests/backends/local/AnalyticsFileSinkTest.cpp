/*
 * These tests drive the analytics sink against a scratch directory and read back what it wrote,
 * line by line, from events.jsonl. Each logged event has to become one JSON object on its own
 * line, appended after the lines already there. If the file can't be opened, events are dropped
 * and the log gets a single error. The last two tests cover the dependency check, which answers
 * through a callback on another thread, so they wait for it before looking at the result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "backends/local/AnalyticsFileSink.h"
#include "platform/services/KeyValueStoreContract.h"
#include "services/ServiceTestSupport.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsFileSinkTest : public ::testing::Test {
protected:
    // Must match the file name the sink picks inside its data directory; the tests find its output
    // through this path alone.
    fs::path eventsFile() const { return dir_.path() / "events.jsonl"; }
    std::string dataDir() const { return dir_.path().string(); }

    ScratchDir dir_;
};

TEST_F(AnalyticsFileSinkTest, WritesOneJsonLinePerEventWithItsParametersInOrder) {
    {
        AnalyticsFileSink sink(dataDir());
        sink.logEvent("firstScene");
        sink.logEvent("level_start", {{"deviceUniqueIdentifier", std::string("3f2a-beef")},
                                      {"timeStamp", int64_t{17'000'000'000'000'123}},
                                      {"level_name", std::string("stage_1")}});
        // The lowest int64 has no positive counterpart, so a writer that negated the value before
        // printing it would overflow here.
        sink.logEvent("limits", {{"low", std::numeric_limits<int64_t>::min()}, {"zero", int64_t{0}}});
    }
    EXPECT_EQ(readLines(eventsFile()),
              (std::vector<std::string>{
                  R"({"name": "firstScene", "params": []})",
                  R"({"name": "level_start", "params": [)"
                  R"({"name": "deviceUniqueIdentifier", "type": "text", "value": "3f2a-beef"}, )"
                  R"({"name": "timeStamp", "type": "int64", "value": 17000000000000123}, )"
                  R"({"name": "level_name", "type": "text", "value": "stage_1"}]})",
                  R"({"name": "limits", "params": [)"
                  R"({"name": "low", "type": "int64", "value": -9223372036854775808}, )"
                  R"({"name": "zero", "type": "int64", "value": 0}]})",
              }));
}

TEST_F(AnalyticsFileSinkTest, EscapesQuotesControlsAndKeepsUtf8) {
    AnalyticsFileSink sink(dataDir());
    sink.logEvent("say \"hi\"\\", {{"nick\n", std::string("Игрок 🐑\t\x01")}, {"bad", std::string("a\xff")}});
    // The sink is still alive at this point, so the line must have reached the file when logEvent
    // returned, not only when the sink is destroyed.
    EXPECT_EQ(readLines(eventsFile()),
              (std::vector<std::string>{R"({"name": "say \"hi\"\\", "params": [)"
                                        R"({"name": "nick\n", "type": "text", "value": "Игрок 🐑\t\u0001"}, )"
                                        R"({"name": "bad", "type": "text", "value": "a\ufffd"}]})"}));
}

TEST_F(AnalyticsFileSinkTest, AppendsToTheLinesOfEarlierRuns) {
    // Each temporary sink is destroyed at its semicolon, so the second one opens a file that
    // already has a line, as a later run of the program would.
    AnalyticsFileSink(dataDir()).logEvent("run1");
    AnalyticsFileSink(dataDir()).logEvent("run2");
    EXPECT_EQ(readLines(eventsFile()), (std::vector<std::string>{R"({"name": "run1", "params": []})",
                                                                 R"({"name": "run2", "params": []})"}));
}

TEST_F(AnalyticsFileSinkTest, AMissingDataDirectoryIsCreated) {
    const fs::path nested = dir_.path() / "a" / "b";
    AnalyticsFileSink(nested.string()).logEvent("x");
    EXPECT_EQ(readLines(nested / "events.jsonl").size(), 1u);
}

TEST_F(AnalyticsFileSinkTest, AnUnwritableDirectoryDropsEventsWithOneErrorLine) {
    // Tests run as root, so permissions stop nothing; a regular file in the path does.
    const fs::path blocker = dir_.path() / "a-file";
    std::ofstream(blocker) << "in the way";
    // Two ways to fail: a directory that can't be created because its parent is a regular file,
    // and a data directory that is itself a regular file.
    for (const fs::path& dataDir : {blocker / "herdrush", blocker}) {
        SCOPED_TRACE(dataDir.string());
        // A fresh log for each pass keeps the count to one sink: three events, one error.
        ThreadSafeLog log;
        AnalyticsFileSink sink(dataDir.string());
        sink.logEvent("firstScene");
        sink.logEvent("level_start", {{"level_number", std::string("1")}});
        sink.logEvent("firstScene");
        const std::vector<std::string> errors = log.errors();
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind("ANALYTICS: ", 0), 0u) << errors[0];
    }
    std::ifstream in(blocker);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "in the way");
}

TEST_F(AnalyticsFileSinkTest, TheDependencyCheckReportsItsStatusFromAWorkerThread) {
    struct Case {
        int status;
        const char* name;
    };
    for (const Case& c : {Case{dependency::kAvailable, "Available"},
                          Case{dependency::kUnavailableMissing, "UnavailableMissing"},
                          Case{dependency::kUnavailableOther, "UnavailableOther"}}) {
        SCOPED_TRACE(c.name);
        AnalyticsFileSink sink(dataDir(), {.dependencyStatus = c.status});
        int status = -1;
        std::string name;
        std::thread::id thread;
        // The callback writes to these locals by reference from the worker, so they have to
        // outlive the check.
        sink.checkDependenciesAsync([&](int s, const std::string& n) {
            status = s;
            name = n;
            thread = std::this_thread::get_id();
        });
        // The locals are not atomic; they may be read only after this wait, when the callback has
        // finished.
        sink.waitForDependencyChecks();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(name, c.name);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsFileSinkTest, AHeldCheckCompletesOnlyWhenReleasedOrWhenTheSinkGoes) {
    // Declared outside both blocks because the callbacks count on another thread and one of them
    // may run as late as the sink's destructor.
    std::atomic<int> completions = 0;
    {
        AnalyticsFileSink sink(dataDir(), {.holdDependencyChecks = true});
        sink.checkDependenciesAsync([&](int, const std::string&) { ++completions; });
        sink.checkDependenciesAsync([&](int, const std::string&) { ++completions; });
        std::this_thread::yield();
        EXPECT_EQ(completions.load(), 0);
        sink.releaseDependencyChecks();
        sink.waitForDependencyChecks();
        EXPECT_EQ(completions.load(), 2);
    }
    {
        // This sink is never released, so its destructor has to complete the held check: 2
        // completions from before plus 1 makes 3.
        AnalyticsFileSink sink(dataDir(), {.holdDependencyChecks = true});
        sink.checkDependenciesAsync([&](int, const std::string&) { ++completions; });
    }
    EXPECT_EQ(completions.load(), 3);
}

}  // namespace
}  // namespace hr::test
