/*
 * Passes game events to the analytics SDK, adding the device identifier and a time. Callers go
 * through a static pointer that Awake sets and the destructor clears; the wrapper around it drops
 * a report when the pointer is null. Start launches the social SDK and the dependency check, and
 * reporting waits for neither. Services are looked up at each use, and an absent SDK makes the
 * call do nothing.
 */
#include "services/AnalyticsLogger.h"

#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hr {
namespace {

// The variant has two alternatives, so when no text is held the integer is: 1 goes out as "1".
std::string valueText(const AnalyticsLogger::EventValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<int64_t>(value));
}

int64_t systemClockTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

AnalyticsLogger* AnalyticsLogger::instance_ = nullptr;

void AnalyticsLogger::InstanceRef::ReportEvent(std::string_view eventname) const {
    if (logger_) logger_->ReportEvent(eventname);
}

void AnalyticsLogger::InstanceRef::ReportEvent(std::string_view eventname, const EventData& eventData) const {
    if (logger_) logger_->ReportEvent(eventname, eventData);
}

// A copy runs its own check, so it must not share the original's status.
AnalyticsLogger::AnalyticsLogger(const AnalyticsLogger& other)
    : Behaviour(other), dependencyStatus_(std::make_shared<std::atomic<int>>(other.dependencyStatus())) {}

AnalyticsLogger::~AnalyticsLogger() {
    // A newer logger may have taken the pointer over in its Awake; an older one going away must
    // leave that registration in place.
    if (instance_ == this) instance_ = nullptr;
}

void AnalyticsLogger::Awake() {
    instance_ = this;
    gameObject().dontDestroyOnLoad();
}

void AnalyticsLogger::Start() {
    startSocialSdk();
    startDependencyCheck();
}

void AnalyticsLogger::InitCallback(SocialSdk& sdk) {
    if (sdk.isInitialized()) {
        sdk.activateApp();
    } else {
        log::debug("SOCIAL: the social SDK failed to initialise");
    }
}

void AnalyticsLogger::startSocialSdk() {
    SocialSdk* sdk = world().services().social;
    if (!sdk) return;
    if (sdk->isInitialized()) {
        sdk->activateApp();
        return;
    }
    // The completion may arrive after this logger is gone, so it holds only the SDK, which owns it.
    sdk->initialize([sdk] { InitCallback(*sdk); }, [](bool) {});
}

void AnalyticsLogger::startDependencyCheck() {
    AnalyticsSdk* sdk = world().services().analytics;
    if (!sdk) return;
    sdk->checkDependenciesAsync([status = dependencyStatus_](int result, const std::string& name) {
        // Stored for failures too, so dependencyStatus() gives the SDK's own result code either
        // way.
        status->store(result);
        if (result == dependency::kAvailable) {
            log::debug("ANALYTICS: initialisation done");
        } else {
            log::error("ANALYTICS: not all dependencies could be resolved: " + name);
        }
    });
}

// Both entries are present even without a device service: the identifier is then an empty text and
// the time comes from the system clock.
std::vector<AnalyticsParameter> AnalyticsLogger::standardParameters() const {
    const Device* device = world().services().device;
    std::vector<AnalyticsParameter> parameters;
    parameters.push_back(
        {"deviceUniqueIdentifier", device ? device->deviceUniqueIdentifier() : std::string()});
    parameters.push_back({"timeStamp", device ? device->utcNowTicks() : systemClockTicks()});
    return parameters;
}

void AnalyticsLogger::ReportEvent(std::string_view eventname) {
    AnalyticsSdk* sdk = world().services().analytics;
    if (!sdk) return;
    sdk->logEvent(eventname);
    sdk->logEvent(eventname, standardParameters());
}

void AnalyticsLogger::ReportEvent(std::string_view eventname, const EventData& eventData) {
    AnalyticsSdk* sdk = world().services().analytics;
    if (!sdk) return;
    std::vector<AnalyticsParameter> parameters = standardParameters();
    parameters.reserve(parameters.size() + eventData.size());
    // Nothing here merges entries, so a name that occurs twice in the event data is sent twice.
    for (const auto& [name, value] : eventData) parameters.push_back({name, valueText(value)});
    sdk->logEvent(eventname, parameters);
}

}  // namespace hr
