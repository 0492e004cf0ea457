// The headless simulator: loads the match scene with a seed, plays `--seconds` of game time at
// 1/60 s frames (or, with `--match`, one whole match; with `--session`, a visit from the first
// scene through the menu, a match and back; with `--session --days D`, D days of a player's life)
// with the hero on an autopilot and prints one JSON report. Without `--data-dir` it plays on a fresh profile
// in memory.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/ProgramRun.h"
#include "sim/DaysSession.h"
#include "sim/GameSession.h"
#include "sim/MatchRunner.h"
#include "sim/SessionRunner.h"
#include "sim/SimRun.h"

namespace {

constexpr const char* kProgram = "herdrush-sim";

int runSeconds(const hr::Options& options) {
    hr::GameSession session = hr::createSession(sessionOptions(hr::Program::Sim, options), "game");
    if (!session.started()) return hr::refuseRun(kProgram, session);
    std::printf("%s\n", hr::runMatchSimulation(*session.world, options.seconds).c_str());
    return hr::finishRun(kProgram, session, hr::exit_status::kDone);
}

int runMatch(const hr::Options& options) {
    hr::EventTally events;  // outlives the session's world, which reports through it
    hr::GameSession session = hr::createSession(sessionOptions(hr::Program::Sim, options), "game",
                                                [&](hr::World& w) { hr::prepareWholeMatch(w, events); });
    if (!session.started()) return hr::refuseRun(kProgram, session);
    std::printf("%s\n", hr::playWholeMatch(*session.world, events).c_str());
    return hr::finishRun(kProgram, session, hr::exit_status::kDone);
}

int runSession(const hr::Options& options) {
    hr::EventTally events;  // outlives the session's world, which reports through it
    hr::GameSession session = hr::createSession(sessionOptions(hr::Program::Sim, options), "first",
                                                [&](hr::World& w) { hr::prepareWholeMatch(w, events); });
    if (!session.started()) return hr::refuseRun(kProgram, session);
    std::printf("%s\n", hr::playWholeSession(*session.world, events).c_str());
    return hr::finishRun(kProgram, session, hr::exit_status::kDone);
}

int runDays(const hr::Options& options) {
    hr::DaysSession days(sessionOptions(hr::Program::Sim, options));
    if (!days.session().started()) return hr::refuseRun(kProgram, days.session());
    std::printf("%s\n", days.play(options.days).c_str());
    return hr::finishRun(kProgram, days.session(), hr::exit_status::kDone);
}

}  // namespace

int main(int argc, char** argv) {
    const hr::Options options =
        hr::parseOptions(hr::Program::Sim, std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(hr::usage(hr::Program::Sim).c_str(), stdout);
        return hr::exit_status::kDone;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", kProgram, options.error.c_str(), kProgram);
        return hr::exit_status::kUsage;
    }
    if (options.session && options.days > 0) return runDays(options);
    if (options.session) return runSession(options);
    return options.match ? runMatch(options) : runSeconds(options);
}
