#include "scene/undo.h"

#include <algorithm>
#include <utility>

void pushUndo(EditorState& state, const std::string& label) {
    if (state.gameRuntime) return;
    if (state.objects.empty()) return;
    if (state.editorMode == kModePrefab) state.prefabDirty = true;

    // The three lists move in step; the labels list is trimmed to the stack's
    // length first so that a caller that never stored labels cannot skew it.
    if (state.undoLabels.size() != state.undoStack.size()) state.undoLabels.resize(state.undoStack.size());
    if (state.undoSelections.size() != state.undoStack.size())
        state.undoSelections.resize(state.undoStack.size(), 0);
    while (state.undoStack.size() >= size_t(kUndoLimit)) {
        state.undoStack.erase(state.undoStack.begin());
        state.undoSelections.erase(state.undoSelections.begin());
        state.undoLabels.erase(state.undoLabels.begin());
    }
    state.undoStack.push_back(state.objects);
    state.undoSelections.push_back(state.selectedObject);
    state.undoLabels.push_back(label);
    noteSceneChange(state);
}

void undoLast(EditorState& state) {
    if (state.undoStack.empty()) {
        setStatus(state, "Ctrl+Z: neni co vratit.");
        return;
    }
    state.objects = std::move(state.undoStack.back());
    state.undoStack.pop_back();
    // A selection list shorter than the stack (never in step) restores 0.
    int selection = 0;
    if (state.undoSelections.size() > state.undoStack.size()) {
        selection = state.undoSelections.back();
        state.undoSelections.resize(state.undoStack.size());
    }
    if (state.undoLabels.size() > state.undoStack.size()) state.undoLabels.resize(state.undoStack.size());

    const int last = std::max(int(state.objects.size()) - 1, 0);
    state.selectedObject = std::clamp(selection, 0, last);

    state.gizmoDragging = false;
    state.hierarchyPressed = false;
    state.hierarchyDragging = false;
    state.filePressed = false;
    state.fileDragging = false;
    state.componentSearchOpen = false;

    if (state.editorMode == kModePrefab) state.prefabDirty = true;
    // An undo back to the saved scene still counts as a change.
    noteSceneChange(state);
    setStatus(state, "Ctrl+Z: posledni zmena sceny byla vracena.");
}
