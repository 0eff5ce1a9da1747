/*
 * Starts and stops a game in the editor. Starting keeps a copy of the scene and then clears the
 * fields a game changes as it runs, so a game begins at rest with time and score at zero.
 */
#include "play/play_mode.h"

#include "play/behaviours.h"

void resetRuntimeState(EditorState& state) {
    for (SceneObject& object : state.objects) {
        object.gravityVelocity = 0.0f;
        object.velocity = Vec3{0, 0, 0};
    }
    state.time = 0.0f;
}

void startPlayMode(EditorState& state) {
    if (state.playMode || state.gameRuntime) return;
    // Taken before the resets below, so the copy holds the clock and speeds as they were in the
    // editor.
    takePlaySnapshot(state);
    resetRuntimeState(state);
    state.score = 0;
    updateScoreText(state);
    state.keyboardTransformActive = false;
    state.gizmoDragging = false;
    state.hierarchyPressed = false;
    state.hierarchyDragging = false;
    state.filePressed = false;
    state.fileDragging = false;
    state.playMode = true;
    setStatus(state, kPlayStartedMessage);
}

void togglePlayMode(EditorState& state) {
    if (state.editorMode == kModePrefab && !state.gameRuntime) {
        setStatus(state, "Play mode se spousti jen ve Scene editoru.");
    } else if (state.playMode) {
        stopPlayMode(state);
    } else if (!state.gameRuntime && state.editorMode == kModeScene) {
        startPlayMode(state);
    }
}
