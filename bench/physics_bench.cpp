// One physics step of a field of crowds: N spheres of radius 0.5, all dynamic bodies, packed in
// clusters of about 300 (a herd each) around points spread over a 200 x 200 field.
//
// BM_PhysicsStep/N runs our step; BM_Box2DStep/N steps a Box2D world holding the same circles
// (zero gravity, dynamic bodies, density 1, dt 0.02 with Box2D's usual 8 velocity and 3 position
// iterations). Both worlds are first run for 60 steps so the packed clusters have relaxed, then
// every timed iteration is one more step from wherever the last one left them: the steady state
// of a herd standing packed together. Box2D's sleeping is switched off, since the game's herds
// never rest and a sleeping island would measure nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#ifdef HERDRUSH_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

constexpr float kRadius = 0.5f;
constexpr float kField = 200.0f;
constexpr int kHerdSize = 300;
constexpr int kSettleSteps = 60;
constexpr float kDt = 0.02f;

struct Point {
    float x, z;
};

// The same positions for both engines: herd centres uniform over the field, pets uniform in a
// disc a little tighter than they can pack, so the herds start out overlapping.
std::vector<Point> crowdPositions(int n) {
    std::mt19937 rng(20240611u);
    int herds = std::max(1, n / kHerdSize);
    std::uniform_real_distribution<float> field(-kField / 2, kField / 2);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Point> centres(herds);
    for (Point& c : centres) c = {field(rng), field(rng)};
    std::vector<Point> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Point& c = centres[i % herds];
        int perHerd = (n + herds - 1) / herds;
        float discRadius = 0.5f * std::sqrt(static_cast<float>(perHerd));
        float r = discRadius * std::sqrt(unit(rng));
        float a = unit(rng) * 6.2831853f;
        out.push_back({c.x + r * std::cos(a), c.z + r * std::sin(a)});
    }
    return out;
}

// `threads` sets the physics worker threads, which then take part whatever the size of the
// world; below 0 the engine's defaults stand. `extraSettle`
// more steps run before the timed ones.
void stepCrowd(benchmark::State& state, int n, int threads, int extraSettle = 0) {
    hr::World world;
    if (threads >= 0) {
        world.physics().setWorkerThreads(threads);
        world.physics().setWorkerThreadsFrom(0);  // used at every size, to show what they do there
    }
    for (const Point& p : crowdPositions(n)) {
        hr::GameObject& pet = world.create("pet");
        pet.setPosition({p.x, 0, p.z});
        pet.add<hr::SphereCollider>().radius = kRadius;
        pet.add<hr::Rigidbody>();
    }
    hr::PhysicsWorld& physics = world.physics();
    for (int i = 0; i < kSettleSteps + extraSettle; ++i) physics.step(kDt);
    for (auto _ : state) physics.step(kDt);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["touching"] = static_cast<double>(physics.stats().touchingPairs);
    state.counters["candidates"] = static_cast<double>(physics.stats().candidatePairs);
    state.counters["settled"] = static_cast<double>(physics.stats().settledColliders);
    state.counters["rebuilds/step"] = static_cast<double>(physics.stats().settledRebuilds) /
                                      static_cast<double>(kSettleSteps + extraSettle + state.iterations());
}
void BM_PhysicsStep(benchmark::State& state) { stepCrowd(state, static_cast<int>(state.range(0)), -1); }
BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// BM_PhysicsStep times as many steps as the library chooses, and a packed crowd keeps shifting
// by tiny pushes for several hundred steps before most of it stands still (at 2000 pets a step
// then costs about a third of what it did at first), so its figure depends on how many steps it
// ran. These two time a fixed window each: the 300 steps right after the first 60, while the
// herds still shift, and 300 steps after 1000 more, with most pets standing.
void BM_PhysicsStepShifting(benchmark::State& state) {
    stepCrowd(state, static_cast<int>(state.range(0)), -1);
}
BENCHMARK(BM_PhysicsStepShifting)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
void BM_PhysicsStepStanding(benchmark::State& state) {
    stepCrowd(state, static_cast<int>(state.range(0)), -1, 1000);
}
BENCHMARK(BM_PhysicsStepStanding)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The same step on the calling thread alone and with three worker threads.
void BM_PhysicsStepThreads(benchmark::State& state) {
    stepCrowd(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_PhysicsStepThreads)
    ->ArgNames({"", "threads"})
    ->Args({2000, 0})
    ->Args({2000, 3})
    ->Args({8000, 0})
    ->Args({8000, 3})
    ->Unit(benchmark::kMicrosecond);

#ifdef HERDRUSH_HAVE_BOX2D
void BM_Box2DStep(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    for (const Point& p : crowdPositions(n)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.z);
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    for (int i = 0; i < kSettleSteps; ++i) world.Step(kDt, 8, 3);
    for (auto _ : state) world.Step(kDt, 8, 3);
    state.SetItemsProcessed(state.iterations() * n);
    int touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching() ? 1 : 0;
    state.counters["touching"] = touching;
    state.counters["candidates"] = world.GetContactCount();
}
BENCHMARK(BM_Box2DStep)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
