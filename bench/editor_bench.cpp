// Benchmarks of the editor beside the 3D view: the chrome with its text
// over the basic scene, and writing and reading a scene of 10,000 objects.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_results.h"
#include "core/project_io.h"
#include "editor/chrome.h"
#include "editor/layout.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"
#include "render/thread_pool.h"
#include "scene/scene_file.h"
#include "scene/templates.h"

namespace {

// Setup stays outside the timed loop: one state, with its buffer and viewport rectangle made for
// the same 1360 x 820, is drawn over again, so an iteration costs the chrome alone.
void BM_EditorChrome(benchmark::State& run) {
    headlessReset(1360, 820, 1.0 / 60.0);
    EditorState state;
    resetToTemplate(state, SceneTemplate::Basic);
    ensureFrameBuffer(state.frame, 1360, 820);
    computeViewportRect(state, 1360, 820);
    for (auto _ : run) {
        drawEditorChrome(state);
        benchmark::DoNotOptimize(state.frame.pixels.data());
    }
}
BENCHMARK(BM_EditorChrome)->Unit(benchmark::kMicrosecond);

// A scene of n objects cycling through the kinds the templates hold.
EditorState bigScene(int n) {
    EditorState state;
    resetToTemplate(state, SceneTemplate::Basic);
    // A copy, since the clear below destroys the template's objects. The modulo in the loop needs
    // at least one kind.
    const std::vector<SceneObject> kinds = state.objects;
    state.objects.clear();
    state.objects.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        SceneObject o = kinds[size_t(i) % kinds.size()];
        o.name = "Object " + std::to_string(i);
        // A grid a hundred wide: object 1234 lands at x 34, y 12.
        o.position = Vec3{float(i % 100), float(i / 100), 0.5f};
        // Chains of ten: object 10 is a root, 11 hangs from 10, and so on to 19, then 20 is a root
        // again. A parent's index is always lower than its child's.
        o.parentIndex = (i % 10 == 0) ? -1 : i - 1;
        state.objects.push_back(o);
    }
    return state;
}

// An existing folder is fine here, and a failure to create it throws. Files keep fixed names, so a
// later run writes over them.
std::string benchFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "vizo_bench_scene";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_WriteScene10k(benchmark::State& run) {
    headlessReset(1360, 820, 1.0 / 60.0);
    const EditorState state = bigScene(10000);
    const std::string path = benchFolder() + "/big.scene";
    for (auto _ : run) {
        if (!writeSceneFile(state, path, kAnyFolder)) run.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteScene10k)->Unit(benchmark::kMillisecond);

// The file is written once, untimed, under a name of its own, so this runs without the write
// benchmark. One state takes every read; the count check would catch objects piling up across
// reads.
void BM_ReadScene10k(benchmark::State& run) {
    headlessReset(1360, 820, 1.0 / 60.0);
    const EditorState source = bigScene(10000);
    const std::string path = benchFolder() + "/big-read.scene";
    if (!writeSceneFile(source, path, kAnyFolder)) {
        run.SkipWithError("write failed");
        return;
    }
    EditorState state;
    resetToTemplate(state, SceneTemplate::Basic);
    for (auto _ : run) {
        if (!readSceneFile(state, path) || state.objects.size() != 10000) run.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadScene10k)->Unit(benchmark::kMillisecond);

}  // namespace

void printFileResultLines() {
    headlessReset(1360, 820, 1.0 / 60.0);
    // The editor's own threads, as it reads a large scene with them.
    setRenderThreadCount(editorThreadCount());
    const int objects = 10000;
    const EditorState source = bigScene(objects);
    const std::string scenePath = benchFolder() + "/result.scene", bytesPath = benchFolder() + "/result-bytes.scene";
    // One GiB, the size limit handed to both plain reads.
    constexpr size_t kMaxBytes = size_t(1) << 30;
    std::string bytes;
    if (!writeSceneFile(source, scenePath, kAnyFolder) || !platformReadFile(scenePath, kMaxBytes, bytes)) {
        std::printf("RESULT kind=file backend=project error=scene-write-failed\n");
        return;
    }
    EditorState state;
    resetToTemplate(state, SceneTemplate::Basic);
    bool ok = true;
    std::string read;
    struct Op {
        const char* name;
        std::function<bool()> run;
    };
    // Order matters: safe-write-bytes creates the file that plain-read-bytes then reads.
    const Op ops[] = {
        {"scene-write", [&] { return writeSceneFile(source, scenePath, kAnyFolder); }},
        {"scene-read", [&] { return readSceneFile(state, scenePath) && state.objects.size() == size_t(objects); }},
        {"safe-write-bytes", [&] { return platformWriteFileSafely(bytesPath, bytes); }},
        {"plain-read-bytes", [&] { return platformReadFile(bytesPath, kMaxBytes, read) && read.size() == bytes.size(); }},
    };
    for (const Op& op : ops) {
        ok = true;
        // Two warmups, then ten to forty timed runs. The operation stands before ok, so it still
        // runs after a failure, and one failed run, even a warmup, leaves ok false.
        const Timing t = timeFrames([&] { ok = op.run() && ok; }, 2, 40);
        // A failed operation still prints its times, marked failed=yes ahead of the median.
        std::printf("RESULT kind=file backend=project op=%s objects=%d bytes=%zu %smedian=%.3f min=%.3f max=%.3f\n",
                    op.name, objects, bytes.size(), ok ? "" : "failed=yes ", t.median, t.min, t.max);
        std::fflush(stdout);
    }
    // The thread count outlives this function, and main runs the ordinary benchmarks next.
    setRenderThreadCount(1);
}
