#include "project/recovery.h"

#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "platform/platform.h"
#include "project/project.h"
#include "project/unsaved_changes.h"
#include "scene/object_line.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkerName = "recovery.txt";
constexpr const char* kMarkerHeader = "VIZORUROVO_RECOVERY\t1";
constexpr const char* kSceneCopyName = "scene.scene";

uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[size_t(i)] = digits[value & 15];
    return out;
}

std::string fileRecord(const char* name, std::string_view bytes) {
    return std::string("FILE\t") + name + "\t" + std::to_string(bytes.size()) + "\t" + hex(fnv1a(bytes));
}

// The marker's records by their first field; the FILE records by file name.
struct Marker {
    std::string project;
    std::string slot;
    int64_t writtenAt = 0;
    std::vector<std::vector<std::string>> files;  // name, size, hash
};

bool readMarker(const std::string& folder, Marker& out) {
    std::vector<std::string> lines;
    if (!readTextFileLines(joinPath(folder, kMarkerName), lines)) return false;
    if (lines.empty() || lines[0] != kMarkerHeader) return false;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = splitFields(line, '\t');
        if (f.size() == 2 && f[0] == "PROJECT") out.project = f[1];
        else if (f.size() == 2 && f[0] == "SLOT") out.slot = f[1];
        else if (f.size() == 2 && f[0] == "WRITTEN") out.writtenAt = parseIntField(f[1], 0);
        else if (f.size() == 4 && f[0] == "FILE") out.files.push_back({f[1], f[2], f[3]});
    }
    return out.slot == "a" || out.slot == "b";
}

// The file of the marked slot, when its size and hash are the marker's.
bool readCheckedFile(const std::string& folder, const Marker& marker, const char* name, std::string& bytes) {
    for (const std::vector<std::string>& f : marker.files) {
        if (f[0] != name) continue;
        if (!readFileBytes(joinPath(joinPath(folder, marker.slot), name), bytes)) return false;
        return std::to_string(bytes.size()) == f[1] && hex(fnv1a(bytes)) == f[2];
    }
    return false;
}

// --- The worker ---------------------------------------------------------

struct Job {
    RecoverySnapshot snapshot;
    std::string folder;
};

struct Writer {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::thread thread;
    std::unique_ptr<Job> job;  // given, not yet taken
    bool busy = false;         // a job is given or being written
    bool stopping = false;
    bool hasResult = false;
    bool resultOk = true;

    ~Writer() { stop(); }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
    }

    void loop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || job != nullptr; });
            if (job) {
                std::unique_ptr<Job> mine = std::move(job);
                lock.unlock();
                const bool ok = writeRecoveryCopy(mine->snapshot, mine->folder);
                mine.reset();
                lock.lock();
                busy = false;
                hasResult = true;
                resultOk = ok;
                idle.notify_all();
                continue;
            }
            return;  // stopping, and nothing left to write
        }
    }

    void give(std::unique_ptr<Job> next) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!thread.joinable()) thread = std::thread([this] { loop(); });
        job = std::move(next);
        busy = true;
        wake.notify_all();
    }

    void waitIdle(bool dropResult = false) {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [&] { return !busy; });
        if (dropResult) hasResult = false;
    }
};

Writer& writer() {
    static Writer w;
    return w;
}

bool recoveryPending(const EditorState& state) {
    return hasUnsavedChanges(state) && state.sceneChanges != state.recoveredSceneChanges && !state.playMode &&
           state.editorMode == kModeScene;
}

std::string formatLocalTime(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    const std::tm* local = std::localtime(&t);
    if (!local) return std::to_string(seconds);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) ? std::string(text) : std::to_string(seconds);
}

}  // namespace

std::string recoveryFolderFor(const std::string& projectFolder) {
    const std::string state = platformStateDir();
    if (state.empty() || projectFolder.empty()) return {};
    const std::string full = fullPath(projectFolder);
    // The name only helps a person find the folder; the hash tells projects
    // apart, and a short name keeps the whole within the system's limit.
    std::string name = utf8::firstCodePoints(sanitizeFileName(fileNameOf(full)), 40);
    if (name.empty()) name = "project";
    return joinPath(joinPath(state, "recovery"), name + "-" + hex(fnv1a(full)));
}

RecoverySnapshot takeRecoverySnapshot(const EditorState& state) {
    RecoverySnapshot snapshot;
    snapshot.projectFolder = state.projectFolder;
    snapshot.currentScenePath = state.currentScenePath.empty() ? defaultScenePath(state) : state.currentScenePath;
    snapshot.objects = state.objects;
    // The object line falls back on the texture list for an object that names
    // no texture path; the worker has no texture list, so the path goes along.
    for (SceneObject& o : snapshot.objects)
        if (o.texturePath.empty() && o.textureIndex >= 0 && size_t(o.textureIndex) < state.textures.size())
            o.texturePath = state.textures[size_t(o.textureIndex)].sourcePath;
    return snapshot;
}

bool writeRecoveryCopy(const RecoverySnapshot& snapshot, const std::string& folder) {
    if (folder.empty() || !ensureFolder(folder)) return false;
    // The lines come from the same writers as a save; they read only the
    // project folder and the objects of the record. This thread writes them
    // itself: the render threads belong to the frame loop.
    auto lines = std::make_unique<EditorState>();
    lines->projectFolder = snapshot.projectFolder;
    lines->currentScenePath = snapshot.currentScenePath;
    lines->objects = snapshot.objects;
    const std::string sceneBytes = sceneFileBytes(*lines, LineWriters::CallingThread);
    const std::string projectBytes = projectFileBytes(*lines, snapshot.projectFolder, LineWriters::CallingThread);
    lines.reset();

    Marker previous;
    const bool hadMarker = readMarker(folder, previous);
    const std::string slot = hadMarker && previous.slot == "a" ? "b" : "a";
    const std::string slotFolder = joinPath(folder, slot);
    if (!ensureFolderWithin(folder, slotFolder)) return false;
    if (!writeFileWithin(folder, joinPath(slotFolder, kSceneCopyName), sceneBytes)) return false;
    if (!writeFileWithin(folder, joinPath(slotFolder, kProjectFileName), projectBytes)) return false;

    const std::vector<std::string> marker = {
        kMarkerHeader,
        "PROJECT\t" + sanitizeField(fullPath(snapshot.projectFolder)),
        "SLOT\t" + slot,
        "WRITTEN\t" + std::to_string(int64_t(std::time(nullptr))),
        fileRecord(kProjectFileName, projectBytes),
        fileRecord(kSceneCopyName, sceneBytes),
    };
    return writeTextFileWithin(folder, joinPath(folder, kMarkerName), marker);
}

bool readRecoveryCopy(const std::string& folder, const std::string& projectFolder, RecoveryCopy& out) {
    if (folder.empty()) return false;
    Marker marker;
    if (!readMarker(folder, marker)) return false;
    if (marker.project != sanitizeField(fullPath(projectFolder))) return false;
    RecoveryCopy copy;
    if (!readCheckedFile(folder, marker, kProjectFileName, copy.projectBytes)) return false;
    if (!readCheckedFile(folder, marker, kSceneCopyName, copy.sceneBytes)) return false;
    copy.writtenAt = marker.writtenAt;
    out = std::move(copy);
    return true;
}

bool recoveryIsNewerThan(const std::string& folder, const std::vector<std::string>& savedFiles) {
    std::error_code error;
    const fs::file_time_type marker = fs::last_write_time(joinPath(folder, kMarkerName), error);
    if (error) return false;
    for (const std::string& path : savedFiles) {
        std::error_code fileError;
        const fs::file_time_type saved = fs::last_write_time(path, fileError);
        if (!fileError && saved >= marker) return false;
    }
    return true;
}

void updateRecovery(EditorState& state) {
    Writer& w = writer();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.hasResult) {
            w.hasResult = false;
            if (!w.resultOk) {
                setStatus(state, kRecoveryWriteFailed);
                // The changes are not in any copy: due again at the interval.
                state.recoveredSceneChanges = state.savedSceneChanges;
            }
        }
        if (w.busy) return;
    }
    // Due exactly when no time is left (nothing pending gives a negative wait).
    if (secondsToNextRecovery(state) != 0.0) return;
    state.lastRecoveryClock = state.programClock;
    state.recoveredSceneChanges = state.sceneChanges;
    auto job = std::make_unique<Job>();
    job->folder = recoveryFolderFor(state.projectFolder);
    if (job->folder.empty() || !isProjectFolder(state.projectFolder)) return;
    job->snapshot = takeRecoverySnapshot(state);
    w.give(std::move(job));
}

double secondsToNextRecovery(const EditorState& state) {
    if (!recoveryPending(state)) return -1.0;
    const double now = state.programClock;
    double due = state.lastRecoveryClock + kRecoveryMaxInterval;
    // The quiet time counts only for changes made after the last copy began
    // (a copy that failed is tried again at the interval, not every frame).
    if (state.lastChangeClock >= state.lastRecoveryClock)
        due = std::min(due, state.lastChangeClock + kRecoveryQuietSeconds);
    return std::max(due - now, 0.0);
}

void waitForRecoveryWriter() { writer().waitIdle(); }

void removeRecoveryCopy(const std::string& projectFolder) {
    const std::string folder = recoveryFolderFor(projectFolder);
    if (folder.empty()) return;
    // What the worker was writing is removed with the rest, and so is news
    // of its failure: it no longer matters.
    writer().waitIdle(true);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error))) return;
    // The marker first: a removal cut short leaves no copy to be offered.
    fs::remove(joinPath(folder, kMarkerName), error);
    fs::remove_all(folder, error);
}

void stopRecoveryWriter() { writer().stop(); }

void offerRecovery(EditorState& state) {
    if (state.gameRuntime) return;
    const std::string folder = recoveryFolderFor(state.projectFolder);
    if (folder.empty() || !pathExists(folder)) return;
    platformRemoveStaleSafeWriteTemps(folder);
    RecoveryCopy copy;
    const std::vector<std::string> saved = {joinPath(state.projectFolder, kProjectFileName), state.currentScenePath};
    if (!readRecoveryCopy(folder, state.projectFolder, copy) || !recoveryIsNewerThan(folder, saved)) {
        // Nothing whole, or the project was saved after it: nothing to offer.
        removeRecoveryCopy(state.projectFolder);
        return;
    }
    if (platformMessageBox(kRecoveryQuestion, "VizoRurovo", BoxButtons::YesNo, BoxAnswer::Yes) != BoxAnswer::Yes) {
        removeRecoveryCopy(state.projectFolder);
        setStatus(state, kRecoveryDeclined);
        return;
    }
    if (!readSceneBytes(state, copy.sceneBytes)) {
        setStatus(state, kRecoveryUnreadable);
        return;
    }
    const std::string named = namedScenePath(state.projectFolder, copy.projectBytes);
    if (!named.empty()) state.currentScenePath = named;
    // Unsaved until the user saves: nothing of the project is overwritten.
    noteSceneChange(state);
    state.recoveredSceneChanges = state.sceneChanges;
    state.lastRecoveryClock = state.programClock;
    setStatus(state, kRecoveredMessage + formatLocalTime(copy.writtenAt));
}
