/*
 * Decides which parts of the editor advance this frame; the project hub and the Blueprint editor
 * get the clock alone.
 */
#include "play/update_frame.h"

#include "play/keyboard_transform.h"
#include "play/simulation.h"
#include "render/camera.h"

void updateFrame(EditorState& state, float dt) {
    const bool hub = state.projectHubShown && !state.gameRuntime;
    const bool blueprint = state.editorMode == kModeBlueprint && !state.gameRuntime;
    if (hub || blueprint) {
        state.time += dt;
        return;
    }
    updateCameraKeys(state, dt);
    updateKeyboardTransform(state, dt);
    // Advanced before the simulation, so animations read this frame's time.
    state.time += dt;
    if (!state.playMode || state.objects.empty()) return;
    stepSimulation(state, dt);
}
