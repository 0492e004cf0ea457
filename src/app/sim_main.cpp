// The headless simulator: loads the match scene with a seed, plays `--seconds` of game time at
// 1/60 s frames with the hero on an autopilot and prints one JSON report.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "sim/GameSession.h"
#include "sim/MatchRunner.h"
#include "sim/SimRun.h"

int main(int argc, char** argv) {
    hr::Options options = hr::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(
            stderr,
            "herdrush-sim: %s\nusage: herdrush-sim [--seconds S | --match] [--seed S] [--data-dir DIR]\n",
            options.error.c_str());
        return 2;
    }
    if (options.match) {
        std::printf("%s\n", hr::runWholeMatch(sessionOptions(options)).c_str());
        return 0;
    }
    hr::GameSession session = hr::createSession(sessionOptions(options), "game");
    std::printf("%s\n", hr::runMatchSimulation(*session.world, options.seconds).c_str());
    return 0;
}
