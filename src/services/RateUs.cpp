/*
 * Keeps a visit count in the profile store and brings the rating panel on or off screen by
 * changing its local position. Awake counts the visit and decides whether to show; the two answers
 * arrive as messages, are reported to analytics and move the panel away. Showing, declining and
 * accepting each write the store, and those values steer later visits.
 */
#include "services/RateUs.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/AnalyticsLogger.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr {

void RateUs::messages(MessageTable<RateUs>& t) {
    t.on(std::string(messages::kRateAction), &RateUs::RateAction);
    t.on(std::string(messages::kCancelAction), &RateUs::CancelAction);
}

void RateUs::Awake() {
    KeyValueStore& store = world().store();
    const int32_t stored = store.getInt(profile::kRateTik);
    // A count at the top of the range stays there rather than wrapping round to the most negative.
    countTik = stored == std::numeric_limits<int32_t>::max() ? stored : stored + 1;
    store.setInt(profile::kRateTik, countTik);
    // A stored 3 becomes 4, which passes the limit of 3. After a decline the store holds -20, so
    // the next visit counts -19 and the 24th reaches 4.
    if (countTik > kShowAfter && store.getInt(profile::kRateUs) != kAccepted) ShowRateWindow();
}

void RateUs::ShowRateWindow() {
    gameObject().setLocalPosition(kShownPosition);
    // Replaces the count Awake has just stored, so leaving without an answer already starts a new
    // round; countTik keeps the value that brought the panel up.
    world().store().setInt(profile::kRateTik, 0);
}

void RateUs::RateAction() {
    report(kAcceptRating);
    World& w = world();
    if (const Device* device = w.services().device; device && w.services().browser)
        w.services().browser->openUrl(storePageAddress(device->storeHost(), device->packageIdentifier()));
    hide();
    w.store().setInt(profile::kRateUs, kAccepted);
}

void RateUs::CancelAction() {
    report(kDeclineRating);
    world().store().setInt(profile::kRateTik, kDeclinedCount);
    hide();
}

void RateUs::report(int rating) {
    AnalyticsLogger::Instance().ReportEvent(
        "rate_us", {{"show_reason", std::string("new_version")}, {"rate_result", int64_t(rating)}});
}

void RateUs::hide() { gameObject().setLocalPosition(kHiddenPosition); }

std::string RateUs::percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, because a negative byte would make the shift below index outside kHex. A space,
    // 0x20, splits into 2 and 0 and becomes %20.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string RateUs::storePageAddress(std::string_view host, std::string_view packageIdentifier) {
    return "https://" + std::string(host) + std::string(kStorePath) +
           "?id=" + percentEncode(packageIdentifier);
}

}  // namespace hr
