/*
 * Small operations on EditorState shared by the other parts: counting scene edits, setting the
 * status line, checking the selection, and two resets used when editors are switched. They change
 * only fields of the record, except that endPressesAndDrags can also release the mouse.
 */
#include "core/editor_state.h"

#include <utility>

#include "platform/platform.h"

void noteSceneChange(EditorState& state) {
    if (state.gameRuntime || state.playMode || state.editorMode == kModePrefab) return;
    ++state.sceneChanges;
    state.lastChangeClock = state.programClock;
}

void setStatus(EditorState& state, std::string text) { state.statusLine = std::move(text); }

bool isValidObjectIndex(const EditorState& state, int index) {
    return index >= 0 && index < int(state.objects.size());
}

SceneObject* selectedObjectPtr(EditorState& state) {
    // The pointer leads into the objects vector, so adding, removing or replacing objects can
    // invalidate it.
    return isValidObjectIndex(state, state.selectedObject) ? &state.objects[size_t(state.selectedObject)]
                                                           : nullptr;
}

void clearPrefabSetAside(EditorState& state) {
    state.prefabPath.clear();
    state.prefabName.clear();
    state.prefabSavedObjects.clear();
    state.prefabSavedUndoStack.clear();
    state.prefabSavedUndoSelections.clear();
    state.prefabSavedUndoLabels.clear();
    state.prefabSavedRedoStack.clear();
    state.prefabSavedRedoSelections.clear();
    state.prefabSavedRedoLabels.clear();
    // prefabSavedCamera is not reset; openPrefabEditor overwrites it on the next entry.
    state.prefabSavedSelection = 0;
    state.prefabDirty = false;
}

void endPressesAndDrags(EditorState& state) {
    // Must be worked out before the flags are cleared, or the capture would not be released.
    const bool captured = state.hierarchyPressed || state.hierarchyDragging || state.filePressed ||
                          state.fileDragging || state.gizmoDragging;
    state.hierarchyPressed = false;
    state.hierarchyDragging = false;
    state.hierarchyPressedObject = -1;
    state.filePressed = false;
    state.fileDragging = false;
    state.draggedFileEntry = -1;
    state.gizmoDragging = false;
    state.gizmoAxis = 0;
    if (captured) platformCaptureMouse(false);
}
