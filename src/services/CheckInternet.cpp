#include "services/CheckInternet.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

CheckInternet::CheckInternet(const CheckInternet& other)
    : Behaviour(other), timer(other.timer), InternetStatus(other.InternetStatus), address(other.address) {}

CheckInternet::~CheckInternet() {
    *alive_ = false;
    cancelInFlight();
}

void CheckInternet::OnDestroy() {
    *alive_ = false;
    cancelInFlight();
}

void CheckInternet::cancelInFlight() {
    if (client_ && inFlight_) client_->cancel(inFlight_);
    inFlight_ = 0;
    client_ = nullptr;
}

void CheckInternet::Update() {
    // An object on its way out (a second copy of a surviving object) starts nothing.
    if (gameObject().isBeingRemoved()) return;
    timer -= world().deltaTime();
    if (timer >= 0) return;
    timer = kProbeInterval;
    // The previous probe is still out: it will answer for this round too.
    if (inFlight_) return;
    ++probesStarted_;
    GetHtmlFromUri(address, [this](const std::string& answer) { InternetStatus = !answer.empty(); });
}

std::string CheckInternet::answerFrom(const HttpResponse& response) {
    if (!response.completed || response.status < 200 || response.status > 298) return {};
    // One read of at most 80 characters into an 80-character buffer, handed back whole.
    std::string answer = response.body.substr(0, kAnswerLength);
    answer.resize(kAnswerLength, '\0');
    return answer;
}

void CheckInternet::GetHtmlFromUri(const std::string& resource, AnswerCallback onAnswer) {
    HttpClient* client = world().services().http;
    if (!client || resource.empty()) {
        if (onAnswer) onAnswer({});
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    client_ = client;
    inFlight_ = client->get(resource, kAnswerLength, [this, alive, onAnswer](const HttpResponse& response) {
        auto living = alive.lock();
        if (!living || !*living) return;
        inFlight_ = 0;
        client_ = nullptr;
        if (onAnswer) onAnswer(answerFrom(response));
    });
}

}  // namespace hr
