// The game. `herdrush` opens the window; `--screenshot FILE --frames N` runs N fixed-time frames
// and saves the last one; `--stats` prints draw calls, triangles and frame time at exit;
// `--headless` runs frames without a window; `profile` prints the saved profile as JSON.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/sqlite/ProfileStoreFactory.h"
#include "sim/ArenaSetup.h"
#include "sim/Autopilot.h"
#include "sim/GameSession.h"
#include "sim/ProfileDump.h"
#include "state/FirstStartProfile.h"
#if HERDRUSH_HAVE_SDL
#include "backends/sdl/SdlApp.h"
#endif

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 3;

int printProfile(const hr::Options& options) {
    auto store = hr::openProfileStore(hr::resolveDataDir(sessionOptions(options)));
    std::printf("%s\n", hr::profileJson(*store).c_str());
    return 0;
}

int runHeadless(const hr::Options& options) {
    hr::GameSession session = hr::createSession(sessionOptions(options), "game");
    hr::HeadlessDriver driver(*session.world);
    driver.runFrames(options.frames >= 0 ? uint64_t(options.frames) : 600);
    std::printf("headless: ran %llu frames of scene \"%s\"\n",
                static_cast<unsigned long long>(driver.framesRun()), session.world->activeScene().c_str());
    return 0;
}

int runWindowed(const hr::Options& options) {
#if HERDRUSH_HAVE_SDL
    // The window opens straight onto a match until the menu exists, so a fresh profile gets the
    // starting values (nickname, gold, upgrade levels) that the menu's first visit will write.
    hr::GameSession session = hr::createSession(sessionOptions(options), "game", [](hr::World& w) {
        hr::ensureFirstStartProfile(w.store(), w.random());
    });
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
    // Screenshot runs play themselves, as the simulator does, so the picture shows a match.
    std::unique_ptr<hr::Autopilot> pilot;
    if (!options.screenshot.empty()) {
        pilot = std::make_unique<hr::Autopilot>(world);
        config.inputScript = [&pilot](uint64_t frame, hr::Input& input) { pilot->drive(frame, input); };
        config.afterFrame = [&pilot](uint64_t frame) { pilot->afterFrame(frame); };
    }
    return hr::SdlApp(config).run(world);
#else
    (void)options;
    std::fprintf(stderr,
                 "herdrush: this build has no window backend (SDL2 was not found); run with --headless\n");
    return kExitNoWindow;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    hr::Options options = hr::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr,
                     "herdrush: %s\nusage: herdrush [--screenshot FILE] [--frames N] [--seed S] [--stats] "
                     "[--pets P] [--data-dir DIR]\n"
                     "       herdrush --headless [--frames N] [--seed S] [--data-dir DIR]\n"
                     "       herdrush profile [--data-dir DIR]\n",
                     options.error.c_str());
        return kExitUsage;
    }
    if (options.command == "profile") return printProfile(options);
    if (options.headless) return runHeadless(options);
    return runWindowed(options);
}
