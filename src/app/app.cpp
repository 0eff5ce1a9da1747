#include "app/app.h"

#include <algorithm>

#include "play/update_frame.h"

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
    // wire: loadIcons, resetToTemplate(Basic), game runtime, loadRecentProjects
    state.projectHubShown = true;
    setStatus(state, "Vyber existujici projekt nebo vytvor novy.");
    if (!platformCreateWindow(1360, 820, windowTitleFor(state), nullptr)) return false;
    return true;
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

    updateFrame(state, dt);
    // wire: renderFrame
    platformSleepMs(1);
    return running;
}

void shutDown(EditorState& state) {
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
