/*
 * Keeps text settings in the page's local storage, reads the browser's language and answers day
 * and clock queries. The JavaScript readers share one contract: they return the text's full UTF-8
 * length and copy it only when it fits, and readText sizes its buffer from that.
 */
#include "backends/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <ctime>
#include <vector>

// NOLINTBEGIN: the page's side.
EM_JS(int, herd_js_setting, (const char* key, char* buf, int room), {
    var value = "";
    try {
        value = window.localStorage.getItem(UTF8ToString(key)) || "";
    } catch (e) {
        value = "";  // storage switched off for this page
    }
    var bytes = lengthBytesUTF8(value);
    if (bytes < room) stringToUTF8(value, buf, room);
    return bytes;
});
EM_JS(void, herd_js_set_setting, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    } catch (e) {
        // A refused write is only logged, so the caller gets no sign that the value was not kept.
        console.warn('DEVICE: the page cannot keep "' + UTF8ToString(key) + '" (' + e + ')');
    }
});
EM_JS(int, herd_js_language, (char* buf, int room), {
    var tag = (navigator.language || "") + "";
    var bytes = lengthBytesUTF8(tag);
    if (bytes < room) stringToUTF8(tag, buf, room);
    return bytes;
});
// NOLINTEND

namespace hr {
namespace {

// The reader's length leaves out the terminating zero, so 127 bytes fit the first buffer of 128. A
// text of 128 bytes is not copied; the buffer grows to 129 and the reader runs again.
template <class Read>
std::string readText(Read read) {
    std::vector<char> buffer(128);
    int bytes = read(buffer.data(), int(buffer.size()));
    if (bytes >= int(buffer.size())) {
        buffer.resize(size_t(bytes) + 1);
        read(buffer.data(), int(buffer.size()));
    }
    return std::string(buffer.data(), size_t(bytes));
}

}  // namespace

std::string browserSetting(const std::string& key) {
    return readText([&](char* buf, int room) { return herd_js_setting(key.c_str(), buf, room); });
}

void setBrowserSetting(const std::string& key, const std::string& value) {
    herd_js_set_setting(key.c_str(), value.c_str());
}

std::string browserLanguageTag() { return readText(herd_js_language); }

int WebDevice::localDayOfMonth() const {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // Converts to local time, so the day (1 to 31) changes at the player's midnight, unlike
    // utcNowTicks.
    localtime_r(&now, &parts);
    return parts.tm_mday;
}

int64_t WebDevice::utcNowTicks() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // The system clock counts from 1970-01-01 00:00:00 UTC.
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace hr
