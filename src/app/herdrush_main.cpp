// The game. `herdrush` opens the window; `--screenshot FILE --frames N` runs N fixed-time frames
// and saves the last one; `--stats` prints draw calls, triangles and frame time at exit;
// `--headless` runs frames without a window; `profile` prints the saved profile as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/ProfileDump.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/sqlite/ProfileStoreFactory.h"
#if HERDRUSH_HAVE_SDL
#include "backends/sdl/SdlApp.h"
#endif

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 3;

int printProfile(const hr::Options& options) {
    auto store = hr::openProfileStore(hr::resolveDataDir(options));
    std::printf("%s\n", hr::profileJson(*store).c_str());
    return 0;
}

int runHeadless(const hr::Options& options) {
    hr::GameSession session = hr::createSession(options, "game");
    hr::HeadlessDriver driver(*session.world);
    driver.runFrames(options.frames >= 0 ? uint64_t(options.frames) : 600);
    std::printf("headless: ran %llu frames of scene \"%s\"\n", static_cast<unsigned long long>(driver.framesRun()),
                session.world->activeScene().c_str());
    return 0;
}

int runWindowed(const hr::Options& options) {
#if HERDRUSH_HAVE_SDL
    if (options.pets >= 0) {
        std::fprintf(stderr, "herdrush: --pets is not available in this build\n");
        return kExitUsage;
    }
    hr::GameSession session = hr::createSession(options, "game");
    hr::SdlAppConfig config;
    config.screenshotPath = options.screenshot;
    config.frames = options.frames;
    config.printStats = options.stats;
    return hr::SdlApp(config).run(*session.world);
#else
    (void)options;
    std::fprintf(stderr, "herdrush: this build has no window backend (SDL2 was not found); run with --headless\n");
    return kExitNoWindow;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    hr::Options options = hr::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr,
                     "herdrush: %s\nusage: herdrush [--screenshot FILE] [--frames N] [--seed S] [--stats] [--pets P] [--data-dir DIR]\n"
                     "       herdrush --headless [--frames N] [--seed S] [--data-dir DIR]\n"
                     "       herdrush profile [--data-dir DIR]\n",
                     options.error.c_str());
        return kExitUsage;
    }
    if (options.command == "profile") return printProfile(options);
    if (options.headless) return runHeadless(options);
    return runWindowed(options);
}
