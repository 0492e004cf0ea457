#pragma once
// `herdrush-sim --match`: one whole match played as a player meets it. The thumb taps to start and
// steers with the autopilot; at half time it taps the pause screen and declines the extra pets
// ("b_nocrowd"); at the end it takes whatever is offered (the extra-time video, then the double
// gold) and finally returns to the menu. The report is the arena JSON plus the match's stages with
// their game time, how it ended, the place shown, the gold paid and the analytics events written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/AnalyticsSdk.h"

namespace hr {

// Passes every event on to the real analytics SDK and keeps count, so a run can tell how many it
// wrote and whether a farmer caught the hero.
class EventTally : public AnalyticsSdk {
public:
    AnalyticsSdk* inner = nullptr;
    int written = 0;
    bool farmerCatch = false;

    void checkDependenciesAsync(DependencyCallback onComplete) override;
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    void note(std::string_view name);
};

// Plays the match loaded in `world` until the menu loads (or the menu button was pressed where no
// menu scene exists) and returns the report; `events` is the world's analytics SDK.
std::string playWholeMatch(World& world, const EventTally& events);

// The same thumb as the input script of a windowed run (screenshots of the match's screens): it
// plays, takes the videos it is offered and returns to the menu.
class WholeMatchPilot {
public:
    WholeMatchPilot(World& world, const EventTally& events);
    ~WholeMatchPilot();
    void drive(uint64_t frame, Input& input);
    void afterFrame(uint64_t frame);
    // True once the match has handed over to the menu.
    bool done() const;
    // The whole-match report of what the pilot saw.
    std::string report();

private:
    struct Player;
    std::unique_ptr<Player> player_;
    uint64_t framesRun_ = 0;
};

// Readies a world for playWholeMatch before its first scene loads: `events` (which must outlive the
// world) counts the analytics events, and the first scene's logger is made.
void prepareWholeMatch(World& world, EventTally& events);

}  // namespace hr
