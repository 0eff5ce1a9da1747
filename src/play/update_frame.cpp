#include "play/update_frame.h"

void updateFrame(EditorState& state, float dt) {
    const bool hub = state.projectHubShown && !state.gameRuntime;
    const bool blueprint = state.editorMode == kModeBlueprint && !state.gameRuntime;
    if (hub || blueprint) {
        state.time += dt;
        return;
    }
    // wire: updateCameraKeys, keyboard transform, play step
    state.time += dt;
}
