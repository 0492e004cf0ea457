// The game. `herdrush` opens the window; `--screenshot FILE --frames N` runs N fixed-time frames
// and saves the last one; `--stats` prints draw calls, triangles and frame time at exit;
// `--headless` runs frames without a window; `profile` prints the saved profile as JSON.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/ProgramRun.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/sqlite/ProfileStoreFactory.h"
#include "sim/ArenaSetup.h"
#include "sim/Autopilot.h"
#include "sim/GameSession.h"
#include "sim/MatchRunner.h"
#include "sim/ProfileDump.h"
#if HERDRUSH_HAVE_SDL
#include "backends/sdl/SdlApp.h"
#endif

namespace {

constexpr const char* kProgram = "herdrush";

// Reads only: a missing or unreadable profile is reported, never created, converted or moved.
int printProfile(const hr::Options& options) {
    const std::string dataDir = sessionOptions(hr::Program::Game, options).dataDir;
    const hr::ProfileReading reading = hr::readProfile(dataDir);
    if (!reading.found) {
        std::fprintf(stderr, "%s: %s\n", kProgram, reading.problem.c_str());
        return hr::exit_status::kFailed;
    }
    std::printf("%s\n", hr::profileJson(reading.entries).c_str());
    return hr::exit_status::kDone;
}

int runHeadless(const hr::Options& options) {
    hr::GameSession session = hr::createSession(sessionOptions(hr::Program::Game, options), options.scene);
    if (!session.started()) return hr::refuseRun(kProgram, session);
    hr::HeadlessDriver driver(*session.world);
    driver.runFrames(options.frames >= 0 ? uint64_t(options.frames) : 600);
    std::printf("headless: ran %llu frames of scene \"%s\"\n",
                static_cast<unsigned long long>(driver.framesRun()), session.world->activeScene().c_str());
    return hr::finishRun(kProgram, session, hr::exit_status::kDone);
}

int runWindowed(const hr::Options& options) {
#if HERDRUSH_HAVE_SDL
    hr::GameSession session = hr::createSession(sessionOptions(hr::Program::Game, options), options.scene);
    if (!session.started()) return hr::refuseRun(kProgram, session);
    hr::World& world = *session.world;
    if (options.pets >= 0) {
        // A stress picture: every crowd gathered around the hero, standing, shielded.
        hr::CrowdGathering gathering;
        gathering.holdStill = true;
        int active = hr::spawnCrowdsWithPets(world, options.pets, gathering);
        if (active < options.pets)
            std::fprintf(stderr, "herdrush: the crowds hold %d pets, fewer than the %d asked for\n", active,
                         options.pets);
    }
    hr::SdlAppConfig config;
    config.screenshotPath = options.screenshot;
    config.frames = options.frames;
    config.printStats = options.stats;
    // Screenshot runs of the match play it themselves, as the whole-match simulator does (taking
    // the videos offered), so the picture shows what a player meets; other scenes stand still.
    hr::EventTally events;
    std::unique_ptr<hr::WholeMatchPilot> pilot;
    if (!options.screenshot.empty() && options.scene == "game") {
        pilot = std::make_unique<hr::WholeMatchPilot>(world, events);
        config.inputScript = [&pilot](uint64_t frame, hr::Input& input) { pilot->drive(frame, input); };
        config.afterFrame = [&pilot](uint64_t frame) { pilot->afterFrame(frame); };
    }
    return hr::finishRun(kProgram, session, hr::SdlApp(config).run(world));
#else
    (void)options;
    std::fprintf(stderr,
                 "herdrush: this build has no window backend (SDL2 was not found); run with --headless\n");
    return hr::exit_status::kNoWindow;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const hr::Options options =
        hr::parseOptions(hr::Program::Game, std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(hr::usage(hr::Program::Game).c_str(), stdout);
        return hr::exit_status::kDone;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", kProgram, options.error.c_str(), kProgram);
        return hr::exit_status::kUsage;
    }
    if (options.command == "profile") return printProfile(options);
    if (options.headless) return runHeadless(options);
    return runWindowed(options);
}
