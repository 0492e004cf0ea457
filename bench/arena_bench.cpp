// One whole frame of the match scene (input, fixed steps with physics, starts, updates, late
// updates, visibility, removals) with the ten crowds gathered around the hero and P active pets in
// all. The crowds are shielded (no pet is eaten, no leader absorbed) and the leaders hold still,
// so every measured frame has the same P; the pets keep running after their leaders and pushing
// each other apart. Compare the per-pet figure across P: the frame should grow linearly with P.
#include <benchmark/benchmark.h>

#include "arena/Controll.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/MemoryStore.h"
#include "scenes/Scenes.h"
#include "sim/ArenaSetup.h"
#include "state/SceneNames.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 180;  // the spiral start turns into a steady crowd shape

// `threads` sets the physics worker threads, which then take part whatever the size of the
// field; below 0 the engine's defaults stand.
void runArena(benchmark::State& state, int pets, int threads) {
    hr::MemoryStore store;
    hr::World world(42);
    if (threads >= 0) {
        world.physics().setWorkerThreads(threads);
        world.physics().setWorkerThreadsFrom(0);  // used at every size, to show what they do there
    }
    world.setStore(&store);
    hr::registerScenes(world);
    world.loadSceneNow(hr::names::kSceneGame);
    hr::CrowdGathering gathering;
    gathering.holdStill = true;
    const int shown = hr::spawnCrowdsWithPets(world, pets, gathering);
    for (int i = 0; i < kSettleFrames; ++i) world.tick(kFrame);

    for (auto _ : state) world.tick(kFrame);

    int active = 0;
    for (hr::Controll* c : hr::sceneLeaders(world)) active += hr::activePets(*c);
    if (shown != pets || active != pets)
        state.SkipWithError("the crowds did not hold the asked number of pets");
    state.counters["pets"] = active;
    // Touching pairs per pet: how tightly the crowds pack, which is what makes bigger crowds dearer.
    state.counters["touching_per_pet"] = double(world.physics().stats().touchingPairs) / pets;
    // Seconds per pet per frame: divide the frame time by P.
    state.counters["per_pet"] = benchmark::Counter(
        double(pets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_ArenaFrame(benchmark::State& state) { runArena(state, static_cast<int>(state.range(0)), -1); }
BENCHMARK(BM_ArenaFrame)->Arg(500)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The same frame with the physics on the calling thread alone and with three worker threads.
void BM_ArenaFrameThreads(benchmark::State& state) {
    runArena(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_ArenaFrameThreads)
    ->ArgNames({"", "threads"})
    ->Args({3000, 0})
    ->Args({3000, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
