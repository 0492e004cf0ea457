#include "sim/SimRun.h"

#include <cmath>

#include "backends/headless/HeadlessDriver.h"
#include "match/MainSystem.h"
#include "platform/core/GameObject.h"
#include "scenes/Scenes.h"
#include "sim/Autopilot.h"
#include "sim/SimReport.h"
#include "state/SceneNames.h"

namespace hr {
namespace {
constexpr uint64_t kPausedFrameAllowance = 4;  // a run may take up to 4x its frames in pauses

bool matchOver(World& world) {
    auto* ms = world.find(names::kMainSystem)->get<MainSystem>();
    return ms && ms->stepGame == MainSystem::kFinished;
}
}  // namespace

std::string runMatchSimulation(World& world, double seconds) {
    HeadlessDriver driver(world);
    Autopilot pilot(world);
    SimReport report;
    driver.setInputScript([&](uint64_t frame, Input& input) { pilot.drive(frame, input); });
    // Game time decides the end: while the match is paused (time scale 0) frames run but the
    // clock stands, and the autopilot taps on. The cap keeps a match that never resumes finite.
    const double frameTime = double(driver.frameTime());
    const auto maxFrames =
        static_cast<uint64_t>(std::ceil(seconds / frameTime)) * kPausedFrameAllowance + 600;
    for (uint64_t f = 0; f < maxFrames && world.time().time + frameTime * 0.5 < seconds; ++f) {
        driver.runFrame();
        pilot.afterFrame(f);
        report.observe(world);
        if (matchOver(world)) break;
    }
    return report.json(world, driver.framesRun());
}

std::string simulateMatch(KeyValueStore& store, uint64_t seed, double seconds) {
    World world(seed);
    world.setStore(&store);
    registerScenes(world);
    world.loadSceneNow(names::kSceneGame);
    return runMatchSimulation(world, seconds);
}

}  // namespace hr
