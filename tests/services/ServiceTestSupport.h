#pragma once
// Helpers for the service tests: a log capture that worker threads may write to, an analytics SDK
// that records what reaches it, and a device whose clock the test sets.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/Device.h"

namespace hr::test {

// Collects log lines for as long as it lives; safe to write from any thread.
class ThreadSafeLog {
public:
    ThreadSafeLog() {
        previous_ = log::setSink([this](log::Level level, std::string_view line) {
            std::lock_guard lock(mutex_);
            (level == log::Level::Error ? errors_ : debugs_).emplace_back(line);
        });
    }
    ~ThreadSafeLog() { log::setSink(std::move(previous_)); }
    ThreadSafeLog(const ThreadSafeLog&) = delete;
    ThreadSafeLog& operator=(const ThreadSafeLog&) = delete;

    std::vector<std::string> errors() const {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    std::vector<std::string> debugs() const {
        std::lock_guard lock(mutex_);
        return debugs_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> errors_, debugs_;
    log::Sink previous_;
};

// Records every event; keeps the dependency callback for the test to complete.
class RecordingAnalytics final : public AnalyticsSdk {
public:
    struct Call {
        std::string name;
        bool byNameAlone = false;
        std::vector<AnalyticsParameter> parameters;
    };
    std::vector<Call> calls;
    std::vector<DependencyCallback> pendingChecks;

    void checkDependenciesAsync(DependencyCallback onComplete) override {
        pendingChecks.push_back(std::move(onComplete));
    }
    void logEvent(std::string_view name) override { calls.push_back({std::string(name), true, {}}); }
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
        calls.push_back({std::string(name), false, parameters});
    }
};

// A device whose clock stands still until the test moves it.
class ClockDevice final : public Device {
public:
    std::string id = "3f2a9c4e-0000-4000-8000-00000000beef";
    int64_t ticks = 17'000'000'000'000'000;  // some moment in 2023

    std::string packageIdentifier() const override { return "com.herdrush.test"; }
    std::string storeHost() const override { return "store.test"; }
    std::string deviceUniqueIdentifier() const override { return id; }
    std::string systemLanguage() const override { return "en"; }
    int localDayOfMonth() const override { return 1; }
    int64_t utcNowTicks() const override { return ticks; }
};

}  // namespace hr::test
