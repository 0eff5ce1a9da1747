#include "app/app.h"

#include <algorithm>
#include <thread>

#include "app/frame_composition.h"
#include "assets/icons.h"
#include "play/game_runtime.h"
#include "play/update_frame.h"
#include "project/recent_projects.h"
#include "project/recovery.h"
#include "project/unsaved_changes.h"
#include "render/thread_pool.h"
#include "scene/templates.h"

EditorState& editorState() {
    static EditorState state;
    return state;
}

namespace {

// The frame clock: the counter's rate, read once, and the last reading.
struct FrameClock {
    int64_t frequency = 1;
    int64_t last = 0;
};
FrameClock frameClock;

constexpr float kMaxFrameTime = 0.05f;

}  // namespace

std::string windowTitleFor(const EditorState& state) {
    if (state.gameRuntime) return "VornGame";
    if (state.projectHubShown) return "VizoRurovo - Projects";
    return "VizoRurovo";
}

bool startUp(EditorState& state) {
    frameClock.frequency = std::max<int64_t>(platformCounterFrequency(), 1);
    frameClock.last = platformCounter();
    loadIcons(state);
    // The picture does not depend on the thread count; bands of rows only
    // share the work. Past eight threads a frame gains little.
    setRenderThreadCount(std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
    resetToTemplate(state, SceneTemplate::Basic);
    // A built project beside the executable makes this process its player;
    // otherwise the editor never opens a project by itself: the Project Hub
    // comes first.
    if (!tryStartGameRuntime(state)) {
        loadRecentProjects(state);
        state.projectHubShown = true;
        setStatus(state, "Vyber existujici projekt nebo vytvor novy.");
    }
    DecodedImage windowIcon;
    const bool haveIcon = loadWindowIcon(windowIcon);
    return platformCreateWindow(1360, 820, windowTitleFor(state), haveIcon ? &windowIcon : nullptr);
}

bool runFrameIteration(EditorState& state) {
    bool running = true;
    WindowMessage message;
    while (platformPollMessage(message)) {
        if (message.kind == MessageKind::Quit) running = false;
        handleWindowMessage(state, message);
    }
    if (state.quitRequested) running = false;

    const int64_t now = platformCounter();
    float dt = float(now - frameClock.last) / float(frameClock.frequency);
    frameClock.last = now;
    dt = std::min(dt, kMaxFrameTime);  // no lower clamp: dt may be 0

    state.programClock += double(dt);
    updateFrame(state, dt);
    updateRecovery(state);
    syncUnsavedTitle(state);
    renderFrame(state);
    platformSleepMs(1);
    return running;
}

void shutDown(EditorState& state) {
    stopRecoveryWriter();  // a copy being written is finished first
    state.frame = FrameBuffer{};
    for (Icon& icon : state.icons) icon = Icon{};
    platformShutdown();
}

int runProgram() {
    EditorState& state = editorState();
    if (!startUp(state)) return 1;
    while (runFrameIteration(state)) {
    }
    shutDown(state);
    return 0;
}
