#pragma once
// The device as the browser build sees it. The page has no package or store of its own, so the
// app hands those settings in, with the install id and the language it makes of what the browser
// reports: the id kept in the page's local storage under "herdrush.install_id" (browserSetting),
// the language from navigator.language (browserLanguageTag). Day and clock come from the C
// library, which the browser backs with its own clock and time zone.
#include <cstdint>
#include <string>

#include "platform/services/Device.h"

namespace hr {

// The page's local storage: "" for a setting it does not hold (or when storage is off).
std::string browserSetting(const std::string& key);
void setBrowserSetting(const std::string& key, const std::string& value);
// "en-GB", "pt-BR", ...; "" when the browser says nothing.
std::string browserLanguageTag();

struct WebDeviceFacts {
    std::string packageIdentifier;
    std::string storeHost;
    std::string installId;
    std::string language;
};

class WebDevice final : public Device {
public:
    explicit WebDevice(WebDeviceFacts facts) : facts_(std::move(facts)) {}

    std::string packageIdentifier() const override { return facts_.packageIdentifier; }
    std::string storeHost() const override { return facts_.storeHost; }
    std::string deviceUniqueIdentifier() const override { return facts_.installId; }
    std::string systemLanguage() const override { return facts_.language; }
    int localDayOfMonth() const override;
    int64_t utcNowTicks() const override;

private:
    WebDeviceFacts facts_;
};

}  // namespace hr
