#pragma once
// A device for the simulator whose clock the run sets: days pass as the simulated player's life
// goes on, not as the machine's clock does. Its local time is UTC, its identifiers are fixed, so a
// run depends on its seed alone.
#include <cstdint>
#include <string>

#include "platform/services/Device.h"

namespace hr {

class SimulatedDevice final : public Device {
public:
    // 00:00 UTC of the given date; 9:00 on the 28th of January 2026 unless set otherwise, so that
    // a week's run crosses the end of a month.
    static int64_t ticksAt(int year, int month, int day, int hour = 0, int minute = 0);
    static constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

    SimulatedDevice();

    void setUtcTicks(int64_t ticks) { now_ = ticks; }
    void advanceSeconds(double seconds) { now_ += int64_t(seconds * double(kTicksPerSecond)); }

    std::string packageIdentifier() const override { return "com.herdrush.game"; }
    std::string storeHost() const override { return "store.sim"; }
    std::string deviceUniqueIdentifier() const override { return "00000000-0000-4000-8000-00000000515d"; }
    std::string systemLanguage() const override { return "en"; }
    int localDayOfMonth() const override;
    int64_t utcNowTicks() const override { return now_; }

private:
    int64_t now_;
};

}  // namespace hr
