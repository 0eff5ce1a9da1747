#include "app/frame_composition.h"

#include "blueprint/blueprint_canvas.h"
#include "editor/chrome.h"
#include "editor/layout.h"
#include "platform/platform.h"
#include "project/project_hub.h"
#include "render/frame_buffer.h"
#include "render/scene_view.h"

void renderFrame(EditorState& state) {
    int width = 0, height = 0;
    platformClientSize(width, height);
    // A minimised window keeps the old buffer: the frame is still drawn into
    // it (at its old size) and presenting copies nothing.
    ensureFrameBuffer(state.frame, width, height);
    int w = 0, h = 0;
    layoutSize(state, w, h);

    // The runtime wins over the Hub; the Hub wins over every editor mode.
    if (state.projectHubShown && !state.gameRuntime) {
        drawProjectHub(state);
        presentFrame(state.frame);
        return;
    }
    // The Blueprint editor covers the whole window; the runtime never shows it.
    if (state.editorMode == kModeBlueprint && !state.gameRuntime) {
        drawBlueprintEditor(state);
        presentFrame(state.frame);
        return;
    }
    computeViewportRect(state, w, h);
    // The panels paint everything around the viewport, so the view clears
    // only its own rectangle; the runtime's viewport is the whole window.
    SceneViewOptions options;
    options.outsideViewportCovered = !state.gameRuntime;
    drawSceneView(state, options);
    if (!state.gameRuntime) drawEditorChrome(state);
    presentFrame(state.frame);
}
