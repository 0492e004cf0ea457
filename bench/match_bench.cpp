// One whole 120 s match of the match scene from its start: 7200 headless frames of 1/60 s with the
// hero on the autopilot. The "realtime_x" counter is how many times faster than real time the match
// runs (goal: at least 300). The built-in sprites are painted once per process, when the first
// scenes are registered; that is done before the timed matches, which then measure the match alone.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/MemoryStore.h"
#include "scenes/BuiltinSprites.h"
#include "scenes/Scenes.h"
#include "sim/Autopilot.h"
#include "state/SceneNames.h"

namespace {

constexpr uint64_t kMatchFrames = 7200;
constexpr double kMatchSeconds = kMatchFrames / 60.0;

void BM_MatchSim(benchmark::State& state) {
    hr::registerBuiltinSprites();
    // Sums over every frame of the physics figures, reported as averages per frame.
    double colliders = 0, settled = 0, candidates = 0, touching = 0, triggers = 0, oversized = 0;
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
            const hr::PhysicsStats& s = world.physics().stats();
            colliders += double(s.activeColliders);
            settled += double(s.settledColliders);
            candidates += double(s.candidatePairs);
            touching += double(s.touchingPairs);
            triggers += double(s.triggerPairs);
            oversized += double(s.oversized);
        }
        benchmark::DoNotOptimize(world.objectCount());
    }
    const double frames = double(kMatchFrames) * double(state.iterations());
    state.counters["colliders"] = colliders / frames;
    state.counters["settled"] = settled / frames;
    state.counters["candidates"] = candidates / frames;
    state.counters["touching"] = touching / frames;
    state.counters["triggers"] = triggers / frames;
    state.counters["oversized"] = oversized / frames;
    // Match seconds per wall second.
    state.counters["realtime_x"] =
        benchmark::Counter(kMatchSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MatchSim)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
