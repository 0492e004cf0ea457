#pragma once
// The HTTP client of the browser build: each GET is the page's fetch() (same-origin rules apply,
// as they do to any page), with a time-out. The answer is queued when it arrives and handed to its
// callback by pump(), on the frame's service pumps, so the game sees it between frames.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "platform/services/HttpClient.h"

namespace hr {

class WebHttpClient final : public HttpClient {
public:
    static constexpr int kTimeoutMs = 10000;

    WebHttpClient();
    ~WebHttpClient() override;
    uint64_t get(const std::string& url, size_t maxBodyBytes, Callback onDone) override;
    void cancel(uint64_t id) override;
    void pump();

    // From the page: the answer of request `id`.
    void answered(uint64_t id, HttpResponse response);
    static WebHttpClient* current() { return current_; }
    // The address of the page the game runs in (without its #fragment): the one address every
    // page may fetch from, whatever its server allows other origins.
    static std::string pageAddress();

private:
    static inline WebHttpClient* current_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Callback> waiting_;
    std::deque<std::pair<uint64_t, HttpResponse>> answers_;
};

}  // namespace hr
