#pragma once
// The HTTP client: GET requests answered with a status code and the start of the body. The work
// runs off the main thread; the answer is handed to its callback on the main thread, from the
// client's frame pump, exactly once unless the request was cancelled first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace hr {

struct HttpResponse {
    // False when no HTTP answer came: no connection, name look-up, time-out, not HTTP at all.
    bool completed = false;
    int status = 0;
    std::string body;  // at most the bytes asked for
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Starts a GET of `url` that keeps at most `maxBodyBytes` of the body. Returns the request's
    // id (never 0).
    virtual uint64_t get(const std::string& url, size_t maxBodyBytes, Callback onDone) = 0;
    // Drops the callback of a request that has not been answered yet; harmless for any other id.
    virtual void cancel(uint64_t id) = 0;
};

}  // namespace hr
