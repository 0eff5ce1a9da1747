#include "scene/play_snapshot.h"

#include <algorithm>
#include <utility>

void takePlaySnapshot(EditorState& state) {
    state.playSnapshot = state.objects;
    state.playSavedCamera = state.camera;
    state.playSavedTime = state.time;
    state.playSavedSelection = state.selectedObject;
    state.playSnapshotTaken = true;
}

void stopPlayMode(EditorState& state) {
    if (!state.playMode) return;
    state.playMode = false;
    if (!state.playSnapshotTaken) {
        setStatus(state, "Edit mode zapnuty.");
        return;
    }
    state.objects = std::move(state.playSnapshot);
    state.camera = state.playSavedCamera;
    state.time = state.playSavedTime;
    const int count = int(state.objects.size());
    state.selectedObject = count == 0 ? -1 : std::clamp(state.playSavedSelection, 0, count - 1);
    clearPlaySnapshot(state);
    // A press or drag begun during the game holds an index into the list
    // that has just been replaced; it ends here, as after an undo.
    state.gizmoDragging = false;
    state.hierarchyPressed = false;
    state.hierarchyDragging = false;
    state.filePressed = false;
    state.fileDragging = false;
    setStatus(state, "Edit mode zapnuty: scena obnovena do stavu pred spustenim hry.");
}

void clearPlaySnapshot(EditorState& state) {
    state.playSnapshot.clear();
    state.playSnapshotTaken = false;
}
