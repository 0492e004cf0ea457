/*
 * Runs GET requests through the page and delivers their answers by callback. get() files the
 * callback under a new id and starts the fetch; herd_http_done queues the answer on the current
 * client, and pump() later pairs it with its callback. Cancelling only forgets the callback, so a
 * late answer finds no entry and is dropped.
 */
#include "backends/web/WebHttpClient.h"

#include <emscripten/emscripten.h>

#include <vector>

// NOLINTNEXTLINE: the page's side (src/backends/web/herdrush_page.js).
EM_JS(void, herd_js_fetch, (double id, const char* url, int maxBytes, int timeoutMs),
      { HerdWeb.fetchUrl(id, UTF8ToString(url), maxBytes, timeoutMs); });

// NOLINTNEXTLINE: the page's side.
EM_JS(int, herd_js_page_address, (char* buf, int room), {
    var address = location.href.split("#")[0];
    var bytes = lengthBytesUTF8(address);
    if (bytes < room) stringToUTF8(address, buf, room);
    return bytes;
});

namespace hr {

std::string WebHttpClient::pageAddress() {
    std::vector<char> buffer(512);
    int bytes = herd_js_page_address(buffer.data(), int(buffer.size()));
    if (bytes >= int(buffer.size())) {
        buffer.resize(size_t(bytes) + 1);
        herd_js_page_address(buffer.data(), int(buffer.size()));
    }
    return std::string(buffer.data(), size_t(bytes));
}

WebHttpClient::WebHttpClient() { current_ = this; }

WebHttpClient::~WebHttpClient() {
    // A client made later may have taken the slot, and must keep it.
    if (current_ == this) current_ = nullptr;
}

uint64_t WebHttpClient::get(const std::string& url, size_t maxBodyBytes, Callback onDone) {
    const uint64_t id = nextId_++;
    waiting_[id] = std::move(onDone);
    // Limits above 1 GiB are cut to 1 << 30, which still fits an int.
    const int maxBytes = maxBodyBytes > size_t(1) << 30 ? 1 << 30 : int(maxBodyBytes);
    // The id crosses to JavaScript as a double, exact for whole numbers up to 2^53.
    herd_js_fetch(double(id), url.c_str(), maxBytes, kTimeoutMs);
    return id;
}

void WebHttpClient::cancel(uint64_t id) { waiting_.erase(id); }

void WebHttpClient::answered(uint64_t id, HttpResponse response) {
    answers_.emplace_back(id, std::move(response));
}

void WebHttpClient::pump() {
    // A callback may start another request; it is answered in a later frame.
    std::deque<std::pair<uint64_t, HttpResponse>> ready;
    ready.swap(answers_);
    for (auto& [id, response] : ready) {
        auto found = waiting_.find(id);
        if (found == waiting_.end()) continue;  // cancelled
        // The entry is taken out before the call, so the callback runs at most once and may itself
        // call get() or cancel().
        Callback callback = std::move(found->second);
        waiting_.erase(found);
        if (callback) callback(response);
    }
}

}  // namespace hr

namespace {
std::vector<char> httpBuffer;
}

// The page copies an answer's body here, then reports it.
extern "C" EMSCRIPTEN_KEEPALIVE char* herd_http_buffer(int bytes) {
    // Holds at least one byte, so an empty body still gets a valid pointer. The next call may move
    // the buffer.
    httpBuffer.assign(size_t(bytes > 0 ? bytes : 1), '\0');
    return httpBuffer.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void herd_http_done(double id, int completed, int status, const char* body) {
    hr::WebHttpClient* client = hr::WebHttpClient::current();
    if (!client) return;
    hr::HttpResponse response;
    response.completed = completed != 0;
    response.status = status;
    response.body = body ? body : "";
    client->answered(uint64_t(id), std::move(response));
}
