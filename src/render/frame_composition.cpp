#include "render/frame_composition.h"

#include "editor/chrome.h"
#include "editor/layout.h"
#include "platform/platform.h"
#include "project/project_hub.h"
#include "render/scene_view.h"

void renderFrame(EditorState& state) {
    int width = 0, height = 0;
    platformClientSize(width, height);
    // A minimised window keeps the old buffer: the frame is still drawn into
    // it (at its old size) and presenting copies nothing.
    ensureFrameBuffer(state.frame, width, height);
    const int w = width >= 1 && height >= 1 ? width : state.frame.width;
    const int h = width >= 1 && height >= 1 ? height : state.frame.height;

    // The runtime wins over the Hub; the Hub wins over every editor mode.
    if (state.projectHubShown && !state.gameRuntime) {
        drawProjectHub(state);
        presentFrame(state.frame);
        return;
    }
    // The Blueprint editor's canvas is not part of this build: its mode cannot
    // be entered, so the scene view is drawn for every remaining mode.
    computeViewportRect(state, w, h);
    drawSceneView(state);
    if (!state.gameRuntime) drawEditorChrome(state);
    presentFrame(state.frame);
}
