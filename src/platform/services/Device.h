#pragma once
// What the game asks about the device it runs on: the installed package, an identifier of this
// installation, the system language and the clock.
#include <cstdint>
#include <string>

namespace hr {

// The clock counts 100-nanosecond ticks: one second is ten million of them.
inline constexpr int64_t kTicksPerSecond = 10'000'000;

class Device {
public:
    virtual ~Device() = default;

    // The application's package name, e.g. "com.herdrush.game".
    virtual std::string packageIdentifier() const = 0;
    // The host of the store that lists the application (its rating page lives there).
    virtual std::string storeHost() const = 0;
    // Identifies this installation to the analytics; stable across runs, never a hardware id.
    virtual std::string deviceUniqueIdentifier() const = 0;
    // The system language as a lower-case ISO 639 code ("en", "ru", "pt").
    virtual std::string systemLanguage() const = 0;
    // The day of the month (1..31) in the device's local time zone.
    virtual int localDayOfMonth() const = 0;
    // 100-nanosecond ticks elapsed since 1970-01-01 00:00:00 UTC.
    virtual int64_t utcNowTicks() const = 0;
};

}  // namespace hr
