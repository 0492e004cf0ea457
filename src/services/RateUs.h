#pragma once
// The rating prompt of the menu, on "8.RateGame". It counts the player's visits to the menu in
// the profile ("ratetik") and shows its panel on the fourth, again four visits after being left
// unanswered and twenty-four after a decline, never once the player has accepted ("rateus" 1).
// Accepting opens the game's page in the store.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

class RateUs : public Behaviour<RateUs> {
public:
    static constexpr int32_t kShowAfter = 3;        // shown once the count passes this
    static constexpr int32_t kDeclinedCount = -20;  // the count after a decline
    static constexpr int32_t kAccepted = 1;         // "rateus" once the player accepted
    static constexpr Vec3 kShownPosition{0, 0, 0};  // local position of the panel on screen
    static constexpr Vec3 kHiddenPosition{700, 0, 0};
    static constexpr int kAcceptRating = 5;  // "rate_result" of the two answers
    static constexpr int kDeclineRating = 1;
    static constexpr std::string_view kStorePath = "/store/apps/details";

    int32_t countTik = 0;  // the visit count computed when the menu started

    static void messages(MessageTable<RateUs>& t);

    void Awake() override;
    void ShowRateWindow();
    void RateAction();
    void CancelAction();

    // "https://" + host + "/store/apps/details?id=" + the package identifier, percent-encoded.
    static std::string storePageAddress(std::string_view host, std::string_view packageIdentifier);
    // Every byte outside A-Z, a-z, 0-9 and "-._~" as %XX.
    static std::string percentEncode(std::string_view text);

private:
    void report(int rating);
    void hide();
};

}  // namespace hr
