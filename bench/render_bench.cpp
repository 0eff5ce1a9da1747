// Frame rendering benchmarks: the scene view of the basic template and of
// the heavy scene, as drawn (grid, markers, gizmo) and meshes only, on one
// thread and on all of them; and the floor under any frame, clearing a
// colour and a depth buffer.
//
// With --result-lines the program also times each configuration frame by
// frame and prints one line per configuration,
//   RESULT kind=frame backend=project threads=N scene=S res=WxH median=MS min=MS max=MS
// (meshes only: the like-for-like figure; mode=view grid=on for the view as
// drawn; the view also at eight threads, and with threads=auto chosen=N as
// the editor runs it, choosing its own count from its frame times) and two
// kind=baseline lines for the clear (the faster way, then streaming stores),
// before the ordinary benchmark output.
#include <benchmark/benchmark.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "bench_results.h"
#include "llvmpipe_backend.h"
#include "render/frame_buffer.h"
#include "render/scene_view.h"
#include "render/thread_pool.h"
#include "scene/sample_scenes.h"
#include "scene/templates.h"

namespace {

enum class Scene { Basic, Heavy };

void setUp(EditorState& state, Scene scene, int width, int height) {
    if (scene == Scene::Basic) resetToTemplate(state, SceneTemplate::Basic);
    else buildHeavyScene(state);
    state.camera = EditorCamera{};
    ensureFrameBuffer(state.frame, width, height);
    state.viewportRect = {0, 0, width, height};
}

int allThreads() { return std::max(1, int(std::thread::hardware_concurrency())); }

// The floor: what any frame costs before drawing anything, clearing both
// buffers. Two ways: ordinary stores, which leave the buffers in the cache,
// and sixteen-byte streaming stores, which go around it; the floor is the
// faster of the two on this machine.
// Sixteen bytes per store both ways: a plain std::fill is not vectorised at
// this build's optimisation level and would measure the loop, not the stores.
void clearBuffersPlain(FrameBuffer& fb) {
    const size_t n = fb.pixels.size();
    uint32_t* pixels = fb.pixels.data();
    float* depth = fb.depth.data();
    const __m128i colour = _mm_set1_epi32(0x2D2219);
    const __m128 one = _mm_set1_ps(1.0f);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), colour);
        _mm_storeu_ps(depth + i, one);
    }
    for (; i < n; ++i) pixels[i] = 0x2D2219u, depth[i] = 1.0f;
}

void clearBuffersStreaming(FrameBuffer& fb) {
    const size_t n = fb.pixels.size();
    uint32_t* pixels = fb.pixels.data();
    float* depth = fb.depth.data();
    size_t i = 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(pixels + i) & 15) != 0; ++i) pixels[i] = 0x2D2219u, depth[i] = 1.0f;
    const __m128i colour = _mm_set1_epi32(0x2D2219);
    const __m128 one = _mm_set1_ps(1.0f);
    const bool depthAligned = (reinterpret_cast<uintptr_t>(depth + i) & 15) == 0;
    for (; i + 4 <= n; i += 4) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + i), colour);
        if (depthAligned) _mm_stream_ps(depth + i, one);
        else _mm_storeu_ps(depth + i, one);
    }
    for (; i < n; ++i) pixels[i] = 0x2D2219u, depth[i] = 1.0f;
    _mm_sfence();
}

void BM_Clear(benchmark::State& st) {
    FrameBuffer fb;
    ensureFrameBuffer(fb, int(st.range(0)), int(st.range(1)));
    for (auto _ : st) {
        if (st.range(2) != 0) clearBuffersStreaming(fb);
        else clearBuffersPlain(fb);
        benchmark::DoNotOptimize(fb.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_SceneView(benchmark::State& st) {
    static EditorState state;
    setUp(state, st.range(0) == 0 ? Scene::Basic : Scene::Heavy, int(st.range(1)), int(st.range(2)));
    SceneViewOptions options;
    options.meshesOnly = st.range(3) != 0;
    setRenderThreadCount(st.range(4) == 0 ? allThreads() : int(st.range(4)));
    for (auto _ : st) {
        drawSceneView(state, options);
        benchmark::DoNotOptimize(state.frame.pixels.data());
        benchmark::ClobberMemory();
    }
    setRenderThreadCount(1);
}

// scene (0 basic, 1 heavy), width, height, meshes only, threads (0: all)
// width, height, streaming
BENCHMARK(BM_Clear)->ArgNames({"w", "h", "streaming"})->Args({1360, 820, 0})->Args({1360, 820, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneView)
    ->ArgNames({"heavy", "w", "h", "meshesOnly", "threads"})
    ->Args({0, 1360, 820, 0, 1})
    ->Args({0, 1360, 820, 1, 1})
    ->Args({0, 1920, 1080, 0, 1})
    ->Args({0, 1920, 1080, 1, 1})
    ->Args({1, 1360, 820, 0, 1})
    ->Args({1, 1360, 820, 1, 1})
    ->Args({0, 1360, 820, 0, 0})
    ->Args({0, 1360, 820, 1, 0})
    ->Args({1, 1360, 820, 0, 0})
    ->Args({1, 1360, 820, 1, 0})
    ->Args({1, 1920, 1080, 1, 0})
    ->Args({0, 1360, 820, 0, 8})
    ->Args({1, 1360, 820, 0, 8})->Args({1, 1360, 820, 0, 2})->Args({1, 1360, 820, 0, 4})
    ->Unit(benchmark::kMillisecond);

void printResultLines() {
    {
        FrameBuffer fb;
        ensureFrameBuffer(fb, 1360, 820);
        const auto timeClear = [&fb](void (*clear)(FrameBuffer&)) {
            return timeFrames([&] {
                clear(fb);
                benchmark::DoNotOptimize(fb.pixels.data());
                benchmark::ClobberMemory();
            });
        };
        const Timing plain = timeClear(clearBuffersPlain);
        const Timing streaming = timeClear(clearBuffersStreaming);
        const double gigabytes = double(fb.pixels.size()) * 8.0 / 1e9;
        const auto print = [gigabytes](const char* what, const char* stores, const Timing& t) {
            std::printf("RESULT kind=baseline backend=project what=%s res=1360x820 stores=%s frames=%d "
                        "median=%.3f min=%.3f max=%.3f gbps=%.1f\n",
                        what, stores, t.frames, t.median, t.min, t.max, gigabytes / (t.median / 1000.0));
        };
        // The floor first, then the streaming clear on its own line.
        const bool plainFaster = plain.median <= streaming.median;
        print("clear-colour-depth", plainFaster ? "plain" : "streaming", plainFaster ? plain : streaming);
        print("clear-colour-depth-streaming", "streaming", streaming);
    }
    struct Config {
        Scene scene;
        int width, height;
        bool meshesOnly;
        int threads;
    };
    const int all = allThreads();
    const Config configs[] = {
        {Scene::Basic, 1360, 820, true, 1},  {Scene::Heavy, 1360, 820, true, 1},
        {Scene::Basic, 1360, 820, false, 1}, {Scene::Heavy, 1360, 820, false, 1},
        {Scene::Basic, 1920, 1080, true, 1}, {Scene::Basic, 1920, 1080, false, 1},
        {Scene::Basic, 1360, 820, true, all}, {Scene::Heavy, 1360, 820, true, all},
        {Scene::Basic, 1360, 820, false, all}, {Scene::Heavy, 1360, 820, false, all},
        // The editor's own thread count for the view, whatever the machine.
        {Scene::Basic, 1360, 820, false, 8}, {Scene::Heavy, 1360, 820, false, 8},
    };
    for (const Config& c : configs) {
        EditorState state;
        setUp(state, c.scene, c.width, c.height);
        setRenderThreadCount(c.threads);
        SceneViewOptions options;
        options.meshesOnly = c.meshesOnly;
        const Timing t = timeFrames([&] {
            drawSceneView(state, options);
            benchmark::DoNotOptimize(state.frame.pixels.data());
            benchmark::ClobberMemory();
        });
        std::printf("RESULT kind=frame backend=project driver=- threads=%d scene=%s res=%dx%d readback=on %s"
                    "frames=%d median=%.3f min=%.3f max=%.3f\n",
                    c.threads, c.scene == Scene::Basic ? "basic" : "heavy", c.width, c.height,
                    c.meshesOnly ? "" : "mode=view grid=on ", t.frames, t.median, t.min, t.max);
        std::fflush(stdout);
    }
    // The yardstick: llvmpipe on one thread against the meshes-only frame
    // on one thread, timed one after the other, with the pixels each covers
    // (ours: those whose depth was written).
    for (Scene scene : {Scene::Basic, Scene::Heavy}) {
        EditorState state;
        setUp(state, scene, 1360, 820);
        const char* name = scene == Scene::Basic ? "basic" : "heavy";
        const LlvmpipeTiming theirs = timeLlvmpipeMeshes(state);
        if (!theirs.error.empty()) {
            std::printf("RESULT kind=frame backend=llvmpipe scene=%s error=%s\n", name, theirs.error.c_str());
            continue;
        }
        setRenderThreadCount(1);
        SceneViewOptions options;
        options.meshesOnly = true;
        const Timing ours = timeFrames([&] {
            drawSceneView(state, options);
            benchmark::DoNotOptimize(state.frame.pixels.data());
            benchmark::ClobberMemory();
        });
        const long oursCovered = long(std::count_if(state.frame.depth.begin(), state.frame.depth.end(),
                                                    [](float d) { return d < 1.0f; }));
        const Timing& t = theirs.timing;
        std::printf("RESULT kind=frame backend=llvmpipe driver=llvmpipe threads=1 scene=%s res=1360x820 readback=on "
                    "frames=%d median=%.3f min=%.3f max=%.3f covered=%ld project-covered=%ld\n",
                    name, t.frames, t.median, t.min, t.max, theirs.covered, oursCovered);
        std::printf("RESULT kind=ratio what=project-over-llvmpipe threads=1 scene=%s res=1360x820 project=%.3f "
                    "llvmpipe=%.3f ratio=%.2f\n",
                    name, ours.median, t.median, ours.median / t.median);
        std::fflush(stdout);
    }
    // The view choosing its own count, as the editor runs it: after a
    // second of frames to settle, the count it keeps and what a frame takes.
    for (Scene scene : {Scene::Basic, Scene::Heavy}) {
        EditorState state;
        setUp(state, scene, 1360, 820);
        chooseSceneViewThreads(all);
        for (int f = 0; f < 60; ++f) drawSceneView(state);
        const Timing t = timeFrames([&] {
            drawSceneView(state);
            benchmark::DoNotOptimize(state.frame.pixels.data());
            benchmark::ClobberMemory();
        });
        std::printf("RESULT kind=frame backend=project driver=- threads=auto chosen=%d scene=%s res=1360x820 "
                    "readback=on mode=view grid=on frames=%d median=%.3f min=%.3f max=%.3f\n",
                    renderThreadCount(), scene == Scene::Basic ? "basic" : "heavy", t.frames, t.median, t.min,
                    t.max);
        std::fflush(stdout);
        chooseSceneViewThreads(0);
    }
    setRenderThreadCount(1);
}

}  // namespace

int main(int argc, char** argv) {
    bool resultLines = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--result-lines") == 0) resultLines = true;
        else args.push_back(argv[i]);
    }
    if (resultLines) {
        printResultLines();
        printFileResultLines();
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
