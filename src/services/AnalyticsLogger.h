#pragma once
// The one place the game reports analytics events from. Every report carries the device's
// identifier and a UTC time stamp in 100-ns ticks, then the event's own parameters as texts. The
// logger also starts the social SDK when the game starts. It lives on an object of the first scene
// that survives scene loads; callers reach it through Instance():
//   AnalyticsLogger::Instance().ReportEvent("level_start", {{"level_number", 1}, {"level_name", "stage_1"}});
// With no logger in service the report is dropped.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/SocialSdk.h"

namespace hr {

class AnalyticsLogger : public Behaviour<AnalyticsLogger> {
public:
    using EventValue = std::variant<int64_t, std::string>;
    // Parameter name -> value, sent in the order the entries were added.
    using EventData = std::vector<std::pair<std::string, EventValue>>;

    // What Instance() gives: the logger in service, or none. Reporting through none does nothing.
    class InstanceRef {
    public:
        explicit InstanceRef(AnalyticsLogger* logger) : logger_(logger) {}
        AnalyticsLogger* get() const { return logger_; }
        explicit operator bool() const { return logger_ != nullptr; }
        void ReportEvent(std::string_view eventname) const;
        void ReportEvent(std::string_view eventname, const EventData& eventData) const;

    private:
        AnalyticsLogger* logger_;
    };

    AnalyticsLogger() = default;
    AnalyticsLogger(const AnalyticsLogger& other);
    ~AnalyticsLogger() override;

    // The last logger created that still exists; none once it is removed.
    static InstanceRef Instance() { return InstanceRef(instance_); }

    void Awake() override;
    void Start() override;

    // An event without parameters of its own: logged by name alone, then with the two standard ones.
    void ReportEvent(std::string_view eventname);
    // An event with parameters: logged once, the two standard ones first.
    void ReportEvent(std::string_view eventname, const EventData& eventData);

    // The status of the analytics SDK's dependency check; kUnavailableOther until the check is done.
    int dependencyStatus() const { return dependencyStatus_->load(); }

    // The social SDK's initialisation completion: activate when initialised, otherwise note it.
    static void InitCallback(SocialSdk& sdk);

private:
    void startSocialSdk();
    void startDependencyCheck();
    std::vector<AnalyticsParameter> standardParameters() const;

    static AnalyticsLogger* instance_;
    // The check completes on the SDK's thread, possibly after this logger is gone: the completion
    // writes here, and the shared state lives as long as either side needs it.
    std::shared_ptr<std::atomic<int>> dependencyStatus_ =
        std::make_shared<std::atomic<int>>(dependency::kUnavailableOther);
};

}  // namespace hr
