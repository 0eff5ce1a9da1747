// One frame of the Play-mode simulation: the basic scene, and a scene of n
// rigidbody cubes resting on a plane, where every body's fall tests its box
// against every solid object's box (movers x colliders x mesh vertices).
// The scenes are played until they rest before the timing starts, so every
// timed frame does the same work. Run with --benchmark_filter=Simulation.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/headless/headless_control.h"
#include "play/simulation.h"
#include "scene/mesh_library.h"
#include "scene/templates.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void settle(EditorState& state) {
    for (int i = 0; i < 120; ++i) {
        state.time += kDt;
        stepSimulation(state, kDt);
    }
}

// The Ground, a plane of 10 x 10 units as the floor, and n unit cubes of
// half size 0.3 on a grid 0.8 apart above it: the bodies never touch each
// other, but each one is tested against all of them.
EditorState restingBodies(int n) {
    EditorState state;
    resetToTemplate(state, SceneTemplate::Empty);
    SceneObject floor;
    floor.name = "Floor";
    floor.meshIndex = kMeshPlane;
    floor.scale = {30, 1, 30};
    floor.hasCollision = true;
    state.objects.push_back(floor);
    const int side = int(std::ceil(std::sqrt(float(n))));
    for (int i = 0; i < n; ++i) {
        SceneObject body;
        body.name = "Body_" + std::to_string(i);
        body.meshIndex = kMeshCube;
        body.scale = {0.3f, 0.3f, 0.3f};
        body.position = {float(i % side) * 0.8f - 12.0f, 0.5f, float(i / side) * 0.8f - 12.0f};
        body.hasCollision = true;
        body.hasRigidbody = true;
        state.objects.push_back(body);
    }
    state.playMode = true;
    return state;
}

void BM_SimulationFrameBasic(benchmark::State& run) {
    headlessReset(1360, 820, kDt);
    EditorState state;
    resetToTemplate(state, SceneTemplate::Basic);
    state.playMode = true;
    settle(state);
    for (auto _ : run) {
        state.time += kDt;
        stepSimulation(state, kDt);
        benchmark::DoNotOptimize(state.objects.data());
    }
}
BENCHMARK(BM_SimulationFrameBasic)->Unit(benchmark::kMicrosecond);

void BM_SimulationFrameRestingBodies(benchmark::State& run) {
    headlessReset(1360, 820, kDt);
    const int n = int(run.range(0));
    EditorState state = restingBodies(n);
    settle(state);
    for (auto _ : run) {
        state.time += kDt;
        stepSimulation(state, kDt);
        benchmark::DoNotOptimize(state.objects.data());
    }
    // Box tests of one frame: each body against every other solid object.
    run.counters["pairs"] = double(n) * double(n);
}
BENCHMARK(BM_SimulationFrameRestingBodies)
    ->Arg(200)
    ->Arg(300)
    ->Arg(350)
    ->Arg(400)
    ->Arg(600)
    ->Arg(800)
    ->Arg(1000)
    ->Arg(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
