#pragma once
// `herdrush-sim --session --days D`: D days of a player's life, headless, on a simulated clock.
// Each day the game starts from the first scene; the player makes several menu visits with a match
// between each two. The first visit of a day takes the calendar's day and the daily gift (and the
// gold video when the shop offers it); every visit claims the achievements that have unlocked and
// spends gold by one rule: the cheapest upgrade while it costs at most half the gold, then the
// cheapest skin not owned yet when the gold covers it. Everything goes through the menu's buttons,
// tapped as a thumb would. The report is JSON: the profile, the gold earned and spent by source,
// the calendar's claims, the purchases and the analytics events by name. The same seed gives the
// same report.
#include <cstdint>
#include <memory>
#include <string>

#include "sim/GameSession.h"

namespace hr {

class DaysSession {
public:
    // Opens the profile of `options` on the first scene, with the simulated clock.
    explicit DaysSession(const SessionOptions& options);
    ~DaysSession();
    DaysSession(const DaysSession&) = delete;
    DaysSession& operator=(const DaysSession&) = delete;

    // Whether the profile could be had (another program may hold it), and the session's state.
    const GameSession& session() const;
    // Plays `days` days and returns the report; empty when the session did not start.
    std::string play(int days);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    uint64_t seed_;
};

}  // namespace hr
