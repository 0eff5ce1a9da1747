#include "app/app.h"

#include <algorithm>

#include "app/frame_composition.h"
#include "app/frame_pacing.h"
#include "app/window_settings.h"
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
    int64_t nextPresent = 0;  // when a continuously drawing loop may present again
    int64_t lastProgram = 0;  // the last reading the program clock took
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
    frameClock.lastProgram = frameClock.last;
    loadIcons(state);
    // The picture does not depend on the thread count; bands of rows only
    // share the work.
    setRenderThreadCount(editorThreadCount());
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
    if (!platformCreateWindow(1360, 820, windowTitleFor(state), haveIcon ? &windowIcon : nullptr)) return false;
    // The editor comes back as the user left it; a built game's player keeps
    // its own size.
    if (!state.gameRuntime) {
        if (const std::optional<WindowSettings> settings = loadWindowSettings()) applyWindowSettings(state, *settings);
    }
    return true;
}

namespace {

// One iteration; without pacing it draws every frame, with it only the
// frames that can differ from the last one drawn.
bool iterate(EditorState& state, FramePacing* pacing) {
    bool running = true;
    bool handled = false;
    WindowMessage message;
    while (platformPollMessage(message)) {
        handled = true;
        if (message.kind == MessageKind::Quit) running = false;
        handleWindowMessage(state, message);
    }
    if (state.quitRequested) running = false;

    const int64_t now = platformCounter();
    float dt = float(now - frameClock.last) / float(frameClock.frequency);
    frameClock.last = now;
    dt = std::min(dt, kMaxFrameTime);  // no lower clamp: dt may be 0

    // The program clock follows the real time passed, rests included (a
    // rest counts as one frame for dt only), so recovery copies are written
    // on time while the window sits idle; in the driver both are the same.
    state.programClock += double(now - frameClock.lastProgram) / double(frameClock.frequency);
    frameClock.lastProgram = now;
    updateFrame(state, dt);
    // Recovery copies and the title's unsaved mark keep their own clocks
    // (the program clock) whether or not this frame is drawn; a resting loop
    // wakes at least every kRestWaitMs, well inside the recovery quiet time.
    updateRecovery(state);
    syncUnsavedTitle(state);
    if (!pacing) {
        renderFrame(state);
        platformSleepMs(1);
        return running;
    }
    int width = 0, height = 0;
    platformClientSize(width, height);
    pacing->drewLast = frameMustBeDrawn(state, *pacing, handled, width, height);
    if (pacing->drewLast) {
        renderFrame(state);
        noteFrameDrawn(*pacing, state, width, height);
    }
    return running;
}

// The display's frame period in counts; a 60 Hz one when the rate is unknown.
int64_t framePeriod() {
    const int hz = platformRefreshRate();
    return frameClock.frequency / (hz > 0 ? hz : 60);
}

int msUntil(int64_t counter) {
    const int64_t left = counter - platformCounter();
    if (left <= 0) return 0;
    const int64_t perMs = std::max<int64_t>(frameClock.frequency / 1000, 1);
    return int((left + perMs - 1) / perMs);
}

}  // namespace

bool runFrameIteration(EditorState& state) { return iterate(state, nullptr); }

bool runRestingFrameIteration(EditorState& state, FramePacing& pacing) { return iterate(state, &pacing); }

void waitAfterIteration(const FramePacing& pacing) {
    const int64_t period = framePeriod();
    if (pacing.drewLast) {
        // Drawing every frame: present at the display's rate, and never
        // without the short pause of the continuous loop. A frame that took
        // longer than a period starts the count again from now, so a slow
        // frame is followed at once by the next, not by a lost period.
        const int64_t now = platformCounter();
        frameClock.nextPresent += period;
        if (frameClock.nextPresent < now) frameClock.nextPresent = now;
        platformSleepMs(std::max(1, msUntil(frameClock.nextPresent)));
        return;
    }
    platformWaitMessage(kRestWaitMs);
    // A rest counts as one frame for the clock: the frame that handles the
    // waking message gets the dt the continuous loop would have given it.
    const int64_t now = platformCounter();
    frameClock.last = std::max(frameClock.last, now - period);
    frameClock.nextPresent = now;
}

void shutDown(EditorState& state) {
    stopRecoveryWriter();  // a copy being written is finished first
    if (!state.gameRuntime) {
        if (const std::optional<WindowSettings> settings = currentWindowSettings(state)) saveWindowSettings(*settings);
    }
    state.frame = FrameBuffer{};
    for (Icon& icon : state.icons) icon = Icon{};
    platformShutdown();
}

int runProgram() {
    EditorState& state = editorState();
    if (!startUp(state)) return 1;
    FramePacing pacing;
    while (runRestingFrameIteration(state, pacing)) waitAfterIteration(pacing);
    shutDown(state);
    return 0;
}
