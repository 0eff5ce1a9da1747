// One whole editor frame (scene view, chrome and Hierarchy) of scenes that a
// hand-edited file can hold: 20,000 objects in one parent chain, and the
// same objects in one parent cycle. The world matrices are computed once per
// frame, so both cost about what 20,000 unrelated objects cost.
#include <benchmark/benchmark.h>

#include "app/frame_composition.h"
#include "platform/headless/headless_control.h"
#include "scene/templates.h"

namespace {

constexpr int kObjects = 20000;

void buildLinkedScene(EditorState& state, bool cycle) {
    resetToTemplate(state, SceneTemplate::Basic);
    const SceneObject box = state.objects.front();
    state.objects.clear();
    for (int i = 0; i < kObjects; ++i) {
        SceneObject o = box;
        o.name = "C" + std::to_string(i);
        o.position = {0.01f, 0.0f, 0.0f};
        o.parentIndex = cycle ? (i + 1) % kObjects : i - 1;
        state.objects.push_back(std::move(o));
    }
    state.selectedObject = 0;
}

void BM_LinkedSceneFrame(benchmark::State& run) {
    headlessReset(1360, 820, 1.0 / 60.0);
    EditorState state;
    buildLinkedScene(state, run.range(0) != 0);
    renderFrame(state);
    for (auto _ : run) {
        renderFrame(state);
        benchmark::DoNotOptimize(state.frame.pixels.data());
    }
}
BENCHMARK(BM_LinkedSceneFrame)->ArgName("cycle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
