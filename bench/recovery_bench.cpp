// Benchmarks of the recovery copy of a 10,000-object scene: the snapshot the
// frame loop takes, the write the worker does, and the longest frame of the
// frame loop's own work (the recovery and title steps and the frame update,
// without the 3D drawing) while a copy is being written.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/project_io.h"
#include "platform/headless/headless_control.h"
#include "play/update_frame.h"
#include "project/recovery.h"
#include "project/unsaved_changes.h"
#include "scene/templates.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A project folder with 10,000 objects in its scene, unsaved, its recovery
// copies under a state folder of the benchmark's own.
struct BigProject {
    EditorState state;
    std::string folder;

    BigProject() {
        const fs::path root = fs::temp_directory_path() / "vizo_bench_recovery";
        fs::create_directories(root / "state");
        setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        folder = (root / "Project").string();
        fs::create_directories(folder + "/Files/Scenes");
        writeFileWithin(kAnyFolder, folder + "/project.vorn", "VIZORUROVO_PROJECT\t1\r\n");
        headlessReset(1360, 820, 1.0 / 60.0);
        resetToTemplate(state, SceneTemplate::Basic);
        const std::vector<SceneObject> kinds = state.objects;
        state.objects.clear();
        for (int i = 0; i < 10000; ++i) {
            SceneObject o = kinds[size_t(i) % kinds.size()];
            o.name = "Object " + std::to_string(i);
            o.position = Vec3{float(i % 100), float(i / 100), 0.5f};
            state.objects.push_back(o);
        }
        state.projectFolder = folder;
        state.filesRoot = folder + "/Files";
        state.currentScenePath = folder + "/Files/Scenes/Main.scene";
        state.projectHubShown = false;
    }
};

void BM_RecoverySnapshot10k(benchmark::State& run) {
    BigProject p;
    for (auto _ : run) benchmark::DoNotOptimize(takeRecoverySnapshot(p.state));
}
BENCHMARK(BM_RecoverySnapshot10k)->Unit(benchmark::kMillisecond);

void BM_RecoveryWrite10k(benchmark::State& run) {
    BigProject p;
    const RecoverySnapshot snapshot = takeRecoverySnapshot(p.state);
    const std::string folder = recoveryFolderFor(p.folder);
    for (auto _ : run)
        if (!writeRecoveryCopy(snapshot, folder)) run.SkipWithError("recovery write failed");
}
BENCHMARK(BM_RecoveryWrite10k)->Unit(benchmark::kMillisecond);

// One iteration: a change, then frames of 1/60 s until the worker has
// written the copy. Reports the longest frame, the frame that took the
// snapshot, and how many frames ran while the worker wrote.
void BM_FramesDuringRecoveryWrite10k(benchmark::State& run) {
    BigProject p;
    EditorState& s = p.state;
    double longest = 0, snapshotFrame = 0, framesDuringWrite = 0;
    auto frame = [&] {
        const auto start = Clock::now();
        s.programClock += 1.0 / 60.0;
        updateFrame(s, 1.0f / 60.0f);
        updateRecovery(s);
        syncUnsavedTitle(s);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : run) {
        noteSceneChange(s);
        s.programClock += kRecoveryQuietSeconds;  // the quiet time has passed
        snapshotFrame = std::max(snapshotFrame, frame());
        const std::string marker = recoveryFolderFor(p.folder) + "/recovery.txt";
        // The frames until the worker's result is taken in.
        for (int i = 0; i < 100000; ++i) {
            longest = std::max(longest, frame());
            ++framesDuringWrite;
            if (s.recoveredSceneChanges == s.sceneChanges && fs::exists(marker)) {
                waitForRecoveryWriter();
                break;
            }
        }
        removeRecoveryCopy(p.folder);
    }
    run.counters["longest_frame_ms"] = longest;
    run.counters["snapshot_frame_ms"] = snapshotFrame;
    run.counters["frames_per_write"] = framesDuringWrite / double(run.iterations());
}
BENCHMARK(BM_FramesDuringRecoveryWrite10k)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
