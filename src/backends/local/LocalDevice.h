#pragma once
// The device as the desktop builds see it. The package identifier and the store host are settings;
// the device identifier is a random install id kept in `install_id` in the data directory (made on
// the first run, reused after; never derived from the hardware); the system language comes from
// the locale environment (LC_ALL, then LC_MESSAGES, then LANG).
#include <string>
#include <string_view>

#include "platform/services/Device.h"

namespace hr {

inline constexpr const char* kInstallIdFileName = "install_id";

struct DeviceSettings {
    std::string packageIdentifier = "com.herdrush.game";
    std::string storeHost = "play.google.com";
};

// A fresh random id in the 8-4-4-4-12 hex form of a version-4 UUID.
std::string newInstallId();
bool isInstallId(std::string_view text);
// "ru_RU.UTF-8" -> "ru", "pt-BR" -> "pt", "de" -> "de"; "", "C" and "POSIX" -> "en".
std::string languageFromLocale(std::string_view locale);

class LocalDevice final : public Device {
public:
    // Reads or creates the install id at once. A directory that cannot be written gives an id for
    // this run only, with one error line; an empty `dataDir` keeps nothing on disk (a profile in
    // memory) and gives an id for this run only, silently.
    explicit LocalDevice(const std::string& dataDir, DeviceSettings settings = {});

    std::string packageIdentifier() const override { return settings_.packageIdentifier; }
    std::string storeHost() const override { return settings_.storeHost; }
    std::string deviceUniqueIdentifier() const override { return installId_; }
    std::string systemLanguage() const override;
    int localDayOfMonth() const override;
    int64_t utcNowTicks() const override;

private:
    DeviceSettings settings_;
    std::string installId_;
};

}  // namespace hr
