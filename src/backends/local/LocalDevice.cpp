#include "backends/local/LocalDevice.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/core/Log.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

constexpr size_t kInstallIdLength = 36;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string readInstallId(const fs::path& path) {
    std::ifstream in(path);
    std::string text;
    if (in) std::getline(in, text);
    return isInstallId(text) ? text : std::string();
}

// Written beside the final name and renamed over it, so a crash never leaves half an id.
bool writeInstallId(const fs::path& dir, const fs::path& path, const std::string& id, std::string& failure) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        failure = ec.message();
        return false;
    }
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) {
            failure = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        failure = ec.message();
        return false;
    }
    return true;
}

std::string localeFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

std::string newInstallId() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(device));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(kInstallIdLength);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += kHex[bytes[i] >> 4];
        id += kHex[bytes[i] & 0x0F];
    }
    return id;
}

bool isInstallId(std::string_view text) {
    if (text.size() != kInstallIdLength) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHexDigit(text[i])) return false;
    }
    return true;
}

std::string languageFromLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_-.@");
    std::string_view language = locale.substr(0, end);
    if (language.empty() || language == "C" || language == "POSIX") return "en";
    std::string out;
    for (char c : language) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

LocalDevice::LocalDevice(const std::string& dataDir, DeviceSettings settings)
    : settings_(std::move(settings)) {
    const fs::path path = fs::path(dataDir) / kInstallIdFileName;
    installId_ = readInstallId(path);
    if (!installId_.empty()) return;
    installId_ = newInstallId();
    std::string failure;
    if (!writeInstallId(dataDir, path, installId_, failure)) {
        log::error("DEVICE: cannot keep the install id in " + path.string() + " (" + failure +
                   "); a new one is used for this run only");
    }
}

std::string LocalDevice::systemLanguage() const { return languageFromLocale(localeFromEnvironment()); }

int LocalDevice::localDayOfMonth() const {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts.tm_mday;
}

int64_t LocalDevice::utcNowTicks() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // The system clock counts from 1970-01-01 00:00:00 UTC.
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace hr
