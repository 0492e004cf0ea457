#pragma once
// The HTTP client over libcurl. One worker thread runs the requests one after another; each has a
// time-out, keeps at most the bytes asked for and then stops reading. Answers wait in a queue until
// pump() hands them to their callbacks on the main thread. The destructor stops a transfer in
// progress and joins the worker; callbacks still waiting are dropped.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/services/HttpClient.h"

namespace hr {

struct CurlHttpSettings {
    long timeoutMs = 10'000;        // the whole request, connection included
    long connectTimeoutMs = 5'000;  // of the connection alone
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpSettings settings = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    uint64_t get(const std::string& url, size_t maxBodyBytes, Callback onDone) override;
    void cancel(uint64_t id) override;

    // Main thread, once per frame: runs the callbacks of the requests that have finished.
    void pump();
    // Requests asked for and not yet handed back (or cancelled).
    size_t pending() const;

private:
    struct Request {
        uint64_t id;
        std::string url;
        size_t maxBytes;
    };
    struct Done {
        uint64_t id;
        HttpResponse response;
    };

    void work();
    HttpResponse perform(const Request& request);

    CurlHttpSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    std::vector<Done> done_;
    bool stopping_ = false;
    std::atomic<bool> stopTransfer_{false};  // read by a transfer's progress callback
    // Main thread only.
    std::unordered_map<uint64_t, Callback> callbacks_;
    uint64_t lastId_ = 0;
    std::thread worker_;
};

}  // namespace hr
