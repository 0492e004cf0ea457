/*
 * Runs GET requests on one worker thread and returns the answers through pump. A call to get files
 * the callback under a new id and queues the request; work performs requests in order and stores
 * the results, which pump matches to their callbacks by id. The mutex guards queue_, done_ and
 * stopping_, while callbacks_ and lastId_ have no lock, so get, cancel, pump and pending must stay
 * on one thread.
 */
#include "backends/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace hr {
namespace {

struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool full = false;
    const std::atomic<bool>* stopping = nullptr;
};

// With a limit of 100 and 90 bytes held, a 16-byte chunk adds 10, sets full and returns 0. The
// body never exceeds maxBytes, so the subtraction cannot wrap.
size_t keepBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const size_t take = std::min(bytes, t->maxBytes - t->body.size());
    t->body.append(data, take);
    t->full = t->body.size() >= t->maxBytes;
    // Enough read: a short count makes curl stop the transfer.
    return take == bytes ? bytes : 0;
}

// A non-zero result makes curl abort the transfer.
int stopWhenAsked(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->stopping && t->stopping->load() ? 1 : 0;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : settings_(settings) {
    initCurlOnce();
    // Started last, when every member the worker uses is ready.
    worker_ = std::thread([this] { work(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    // Breaks off a running transfer; otherwise join could last until the request times out.
    stopTransfer_.store(true);
    wake_.notify_all();
    worker_.join();
}

uint64_t CurlHttpClient::get(const std::string& url, size_t maxBodyBytes, Callback onDone) {
    const uint64_t id = ++lastId_;
    callbacks_.emplace(id, std::move(onDone));
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, url, maxBodyBytes});
    }
    wake_.notify_one();
    return id;
}

// The request itself still runs; pump discards its answer because the id is gone.
void CurlHttpClient::cancel(uint64_t id) { callbacks_.erase(id); }

size_t CurlHttpClient::pending() const { return callbacks_.size(); }

void CurlHttpClient::pump() {
    std::vector<Done> finished;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short and lets callbacks run without it, so they may call get.
        finished.swap(done_);
    }
    for (Done& d : finished) {
        auto it = callbacks_.find(d.id);
        if (it == callbacks_.end()) continue;  // cancelled
        // Moved out and erased before the call, since the callback may itself change the map
        // through get or cancel.
        Callback callback = std::move(it->second);
        callbacks_.erase(it);
        if (callback) callback(d.response);
    }
}

void CurlHttpClient::work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping wins over requests still queued.
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse response = perform(request);
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        done_.push_back({request.id, std::move(response)});
    }
}

HttpResponse CurlHttpClient::perform(const Request& request) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) return response;
    Transfer transfer;
    transfer.maxBytes = request.maxBytes;
    transfer.stopping = &stopTransfer_;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for time-outs, which is unsuitable in a threaded program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings_.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Curl calls the progress function only when this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Stopping on purpose once enough of the body is in still counts as an answer.
    const bool stoppedFull = code == CURLE_WRITE_ERROR && transfer.full;
    // Any HTTP status counts as completed, 404 included; a failure leaves the response at its
    // defaults, and it still reaches the callback.
    if ((code == CURLE_OK || stoppedFull) && status > 0) {
        response.completed = true;
        response.status = int(status);
        response.body = std::move(transfer.body);
    }
    return response;
}

}  // namespace hr
