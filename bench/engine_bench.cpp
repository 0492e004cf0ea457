// One frame of the world with N objects, each carrying a small component whose Update moves its
// object a little. items_processed counts objects, so the time per object can be compared across
// N: the frame should cost the same per object at 1000 and at 100000.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

class Drift : public hr::Behaviour<Drift> {
public:
    hr::Vec3 velocity{0.5f, 0, 0.25f};
    void Update() override { gameObject().translateWorld(velocity * world().deltaTime()); }
};

void BM_EngineFrame(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    hr::World world;
    for (int i = 0; i < n; ++i) {
        hr::GameObject& o = world.create("walker");
        o.setPosition({static_cast<float>(i % 300), 0, static_cast<float>(i / 300)});
        o.add<Drift>();
    }
    world.tick(0.02f);  // runs every Start
    for (auto _ : state) world.tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
