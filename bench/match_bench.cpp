// One whole 120 s match of the match scene from its start: 7200 headless frames of 1/60 s with the
// hero on the autopilot. The "realtime_x" counter is how many times faster than real time the match
// runs (goal: at least 100).
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/World.h"
#include "platform/services/MemoryStore.h"
#include "scenes/Scenes.h"
#include "sim/Autopilot.h"
#include "state/SceneNames.h"

namespace {

constexpr uint64_t kMatchFrames = 7200;
constexpr double kMatchSeconds = kMatchFrames / 60.0;

void BM_MatchSim(benchmark::State& state) {
    for (auto _ : state) {
        hr::MemoryStore store;
        hr::World world(3);
        world.setStore(&store);
        hr::registerScenes(world);
        world.loadSceneNow(hr::names::kSceneGame);
        hr::HeadlessDriver driver(world);
        hr::Autopilot pilot(world);
        driver.setInputScript([&](uint64_t frame, hr::Input& input) { pilot.drive(frame, input); });
        for (uint64_t f = 0; f < kMatchFrames; ++f) {
            driver.runFrame();
            pilot.afterFrame(f);
        }
        benchmark::DoNotOptimize(world.objectCount());
    }
    // Match seconds per wall second.
    state.counters["realtime_x"] =
        benchmark::Counter(kMatchSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MatchSim)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
