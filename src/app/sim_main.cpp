// The headless simulator: loads the match scene with a seed and runs it for a span of game time.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "backends/headless/HeadlessDriver.h"

int main(int argc, char** argv) {
    hr::Options options = hr::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "herdrush-sim: %s\nusage: herdrush-sim [--seconds S] [--seed S] [--data-dir DIR]\n",
                     options.error.c_str());
        return 2;
    }
    hr::GameSession session = hr::createSession(options, "game");
    hr::HeadlessDriver driver(*session.world);
    driver.runSeconds(options.seconds);
    std::printf("{\"frames\": %llu, \"seconds\": %.3f}\n", static_cast<unsigned long long>(driver.framesRun()),
                session.world->time().time);
    return 0;
}
