#pragma once
// The analytics SDK the game reports its events to: a start-up dependency check that completes
// asynchronously with a status, and named events, alone or with parameters whose values are texts
// or 64-bit integers. What the SDK does with an event is its own affair; it never fails the caller.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hr {

// Results of the dependency check. Only kAvailable means the SDK can run in full.
namespace dependency {
inline constexpr int kAvailable = 0;
inline constexpr int kUnavailableDisabled = 1;
inline constexpr int kUnavailableInvalid = 2;
inline constexpr int kUnavailableMissing = 3;
inline constexpr int kUnavailablePermission = 4;
inline constexpr int kUnavailableUpdating = 5;
inline constexpr int kUnavailableUpdateRequired = 6;
inline constexpr int kUnavailableOther = 7;  // unavailable for a reason not listed above

// The status's name as the SDK reports it ("Available", "UnavailableMissing", ...).
inline std::string_view statusName(int status) {
    switch (status) {
        case kAvailable:
            return "Available";
        case kUnavailableDisabled:
            return "UnavailableDisabled";
        case kUnavailableInvalid:
            return "UnavailableInvalid";
        case kUnavailableMissing:
            return "UnavailableMissing";
        case kUnavailablePermission:
            return "UnavailablePermission";
        case kUnavailableUpdating:
            return "UnavailableUpdating";
        case kUnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        default:
            return "UnavailableOther";
    }
}
}  // namespace dependency

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t> value;
};

class AnalyticsSdk {
public:
    // Runs once with the check's status and the status's name, on a thread of the SDK's choosing
    // (often not the main thread), possibly after the caller is gone.
    using DependencyCallback = std::function<void(int status, const std::string& statusName)>;

    virtual ~AnalyticsSdk() = default;

    virtual void checkDependenciesAsync(DependencyCallback onComplete) = 0;
    virtual void logEvent(std::string_view name) = 0;
    virtual void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace hr
