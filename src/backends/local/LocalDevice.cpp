#include "backends/local/LocalDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A temporary name beside the final one that no other process picks: concurrent first runs must
// not write into one another's file.
fs::path temporaryName(const fs::path& path) {
    std::random_device device;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(device()));
    return path.string() + ".new-" + std::to_string(::getpid()) + "-" + suffix;
}

bool writeWhole(const fs::path& file, const std::string& text, std::string& failure) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = "cannot create " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // Taken before close and unlink can change errno.
    if (!written) failure = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
    if (!written) ::unlink(file.c_str());
    return written;
}

// Puts `id` in place and returns the id the file now holds: ours, or the one a concurrent first run
// put there a moment earlier (a new file is linked into place, never over another one), so every
// run agrees on one id. A damaged file is replaced. Empty, with `failure` set, when nothing can be
// kept. The id is complete on disk before it gets its name, so a crash never leaves half an id.
std::string keepInstallId(const fs::path& dir, const fs::path& path, const std::string& id,
                          std::string& failure) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        failure = "cannot create " + dir.string() + ": " + ec.message();
        return {};
    }
    const fs::path temporary = temporaryName(path);
    if (!writeWhole(temporary, id + "\n", failure)) return {};
    if (::link(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return id;
    }
    if (errno == EEXIST) {
        const std::string existing = readInstallId(path);
        if (!existing.empty()) {
            ::unlink(temporary.c_str());
            return existing;
        }
    }
    // A damaged id file, or a file system without hard links: replace whatever is there.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = std::strerror(errno);
        ::unlink(temporary.c_str());
        return {};
    }
    return id;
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
    if (dataDir.empty()) {
        installId_ = newInstallId();
        return;
    }
    installId_ = readInstallId(path);
    if (!installId_.empty()) return;
    const std::string fresh = newInstallId();
    std::string failure;
    installId_ = keepInstallId(dataDir, path, fresh, failure);
    if (installId_.empty()) {
        installId_ = fresh;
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
