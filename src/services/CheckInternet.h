#pragma once
// The connectivity probe: every 80 s of game time it fetches the first 80 characters of a fixed
// web page and keeps in `InternetStatus` whether the last fetch brought anything back. The request
// runs off the main thread; at most one is in flight, and an answer that arrives after the
// component is gone is dropped. Nothing in the game depends on the flag.
//
// The page's address is a setting (`address`); an empty address, or a platform without an HTTP
// client, switches the probe off: every probe then answers empty at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/HttpClient.h"

namespace hr {

class CheckInternet : public Behaviour<CheckInternet> {
public:
    static constexpr float kProbeInterval = 80.0f;  // s of game time between probes
    static constexpr size_t kAnswerLength = 80;     // characters an answer holds

    using AnswerCallback = std::function<void(const std::string& answer)>;

    float timer = 0;  // s to the next probe; the first one runs on the first frame
    bool InternetStatus = false;
    std::string address;  // the probed page; empty: no probing

    CheckInternet() = default;
    // A copy starts with no request of its own in flight.
    CheckInternet(const CheckInternet& other);
    ~CheckInternet() override;

    void Update() override;
    void OnDestroy() override;

    // Fetches `resource` and hands its first 80 characters (NUL-padded to 80) to `onAnswer` on
    // the main thread, or the empty text on any failure. Not called once the component is gone.
    void GetHtmlFromUri(const std::string& resource, AnswerCallback onAnswer);
    // The answer a response makes: empty unless an HTTP status from 200 to 298 came back.
    static std::string answerFrom(const HttpResponse& response);

    bool probeInFlight() const { return inFlight_ != 0; }
    int probesStarted() const { return probesStarted_; }

private:
    void cancelInFlight();

    HttpClient* client_ = nullptr;  // the client of the request in flight
    uint64_t inFlight_ = 0;
    int probesStarted_ = 0;
    // Cleared when the component goes, so that no answer reaches it afterwards.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hr
