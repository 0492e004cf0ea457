#pragma once
// The local analytics SDK: appends one JSON line per logged event to `events.jsonl` in the data
// directory,
//   {"name": "level_start", "params": [{"name": "timeStamp", "type": "int64", "value": 1234}, ...]}
// with the parameters in the order given ("params": [] for an event logged by name alone). A file
// that cannot be written drops the events with one error line; the game goes on.
// The dependency check runs on a worker thread and reports a configurable status.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/AnalyticsSdk.h"

namespace hr {

inline constexpr const char* kAnalyticsFileName = "events.jsonl";

// One event as the line the sink writes (without the line break).
std::string analyticsEventJson(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

class AnalyticsFileSink final : public AnalyticsSdk {
public:
    struct Options {
        int dependencyStatus = dependency::kAvailable;
        // Holds every dependency check on its worker until releaseDependencyChecks(), so a test can
        // act while a check is still running.
        bool holdDependencyChecks = false;
    };

    explicit AnalyticsFileSink(std::string dataDir);
    AnalyticsFileSink(std::string dataDir, Options options);
    // Releases held checks and waits for every worker: no completion runs after this returns.
    ~AnalyticsFileSink() override;
    AnalyticsFileSink(const AnalyticsFileSink&) = delete;
    AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

    void checkDependenciesAsync(DependencyCallback onComplete) override;
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

    void releaseDependencyChecks();
    // Waits until every check started so far has run its completion.
    void waitForDependencyChecks();
    const std::string& eventsPath() const { return path_; }

private:
    void appendLine(const std::string& line);
    bool openFile();
    void dropFromNowOn(const std::string& reason);

    std::string dataDir_;
    std::string path_;
    Options options_;

    std::mutex fileMutex_;
    std::FILE* file_ = nullptr;
    bool dropping_ = false;

    std::mutex checkMutex_;
    std::condition_variable checkReleased_;
    bool held_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace hr
