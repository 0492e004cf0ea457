/*
 * Turns analytics events into JSON lines appended to a file, and answers dependency checks from
 * worker threads. Both event calls build their line first and then write it under the file mutex,
 * opening the file on the first event. The first failure switches the sink to dropping for the
 * rest of its life. Checks use a separate mutex and a condition variable, so a held check never
 * blocks event writing.
 */
#include "backends/local/AnalyticsFileSink.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/JsonString.h"
#include "platform/core/Log.h"

namespace hr {
namespace {

std::string parameterJson(const AnalyticsParameter& parameter) {
    std::string out = "{\"name\": " + jsonString(parameter.name);
    // A value that is not text must hold int64_t, since std::get throws for any other alternative.
    if (const auto* text = std::get_if<std::string>(&parameter.value)) {
        out += ", \"type\": \"text\", \"value\": " + jsonString(*text) + "}";
    } else {
        out +=
            ", \"type\": \"int64\", \"value\": " + std::to_string(std::get<int64_t>(parameter.value)) + "}";
    }
    return out;
}

}  // namespace

std::string analyticsEventJson(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    std::string out = "{\"name\": " + jsonString(name) + ", \"params\": [";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) out += ", ";
        out += parameterJson(parameters[i]);
    }
    out += "]}";
    return out;
}

AnalyticsFileSink::AnalyticsFileSink(std::string dataDir)
    : AnalyticsFileSink(std::move(dataDir), Options{}) {}

AnalyticsFileSink::AnalyticsFileSink(std::string dataDir, Options options)
    : dataDir_(std::move(dataDir)),
      path_((std::filesystem::path(dataDir_) / kAnalyticsFileName).string()),
      options_(options),
      held_(options.holdDependencyChecks) {}

AnalyticsFileSink::~AnalyticsFileSink() {
    // Release has to come before the wait: a held worker never finishes, so joining it would hang.
    releaseDependencyChecks();
    waitForDependencyChecks();
    if (file_) std::fclose(file_);
}

void AnalyticsFileSink::checkDependenciesAsync(DependencyCallback onComplete) {
    const int status = options_.dependencyStatus;
    std::lock_guard lock(checkMutex_);
    // The worker captures `this`, so it must be joined before the sink is destroyed.
    workers_.emplace_back([this, status, onComplete = std::move(onComplete)] {
        {
            std::unique_lock wait(checkMutex_);
            checkReleased_.wait(wait, [this] { return !held_; });
        }
        // The lock is gone by now, so a slow completion holds up neither new checks nor a release.
        if (onComplete) onComplete(status, std::string(dependency::statusName(status)));
    });
}

void AnalyticsFileSink::releaseDependencyChecks() {
    {
        std::lock_guard lock(checkMutex_);
        held_ = false;
    }
    checkReleased_.notify_all();
}

void AnalyticsFileSink::waitForDependencyChecks() {
    std::vector<std::thread> started;
    {
        std::lock_guard lock(checkMutex_);
        // The threads are taken out under the lock but joined outside it. A worker needs
        // checkMutex_ to get past its wait, so joining with the mutex held could deadlock.
        started.swap(workers_);
    }
    for (std::thread& worker : started) worker.join();
}

void AnalyticsFileSink::logEvent(std::string_view name) { appendLine(analyticsEventJson(name, {})); }

void AnalyticsFileSink::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    appendLine(analyticsEventJson(name, parameters));
}

void AnalyticsFileSink::appendLine(const std::string& line) {
    std::lock_guard lock(fileMutex_);
    // Once dropping_ is set, openFile() is not tried again, which keeps the log to one error line.
    if (dropping_ || !openFile()) return;
    // One write per line plus a flush: a crash loses at most the line being written.
    const std::string text = line + "\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        dropFromNowOn(std::string("cannot write ") + path_ + " (" + std::strerror(errno) + ")");
    }
}

bool AnalyticsFileSink::openFile() {
    if (file_) return true;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
        dropFromNowOn("cannot create " + dataDir_ + " (" + ec.message() + ")");
        return false;
    }
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        dropFromNowOn(std::string("cannot open ") + path_ + " (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

// Runs with fileMutex_ already held by appendLine(). Clearing file_ after closing keeps the
// destructor from closing it a second time.
void AnalyticsFileSink::dropFromNowOn(const std::string& reason) {
    dropping_ = true;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    log::error("ANALYTICS: " + reason + "; events are dropped from now on");
}

}  // namespace hr
