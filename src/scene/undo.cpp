#include "scene/undo.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One direction of the history: snapshots, selections and labels in step.
struct HistoryLists {
    std::vector<std::vector<SceneObject>>& snapshots;
    std::vector<int>& selections;
    std::vector<std::string>& labels;
};

HistoryLists undoLists(EditorState& s) { return {s.undoStack, s.undoSelections, s.undoLabels}; }
HistoryLists redoLists(EditorState& s) { return {s.redoStack, s.redoSelections, s.redoLabels}; }

// The side lists are trimmed or padded to the snapshots' length first so that
// a caller that never stored labels or selections cannot skew them.
void alignLists(HistoryLists lists) {
    if (lists.labels.size() != lists.snapshots.size()) lists.labels.resize(lists.snapshots.size());
    if (lists.selections.size() != lists.snapshots.size()) lists.selections.resize(lists.snapshots.size(), 0);
}

void appendStep(HistoryLists lists, std::vector<SceneObject> objects, int selection, std::string label) {
    alignLists(lists);
    lists.snapshots.push_back(std::move(objects));
    lists.selections.push_back(selection);
    lists.labels.push_back(std::move(label));
}

void clearLists(HistoryLists lists) {
    lists.snapshots.clear();
    lists.selections.clear();
    lists.labels.clear();
}

// Moves the newest step of `from` into the scene and the scene onto `to`;
// false when `from` is empty.
bool stepAcross(EditorState& state, HistoryLists from, HistoryLists to) {
    if (from.snapshots.empty()) return false;
    alignLists(from);
    std::vector<SceneObject> restored = std::move(from.snapshots.back());
    const int selection = from.selections.back();
    std::string label = std::move(from.labels.back());
    from.snapshots.pop_back();
    from.selections.pop_back();
    from.labels.pop_back();

    appendStep(to, std::move(state.objects), state.selectedObject, std::move(label));
    state.objects = std::move(restored);
    const int last = std::max(int(state.objects.size()) - 1, 0);
    state.selectedObject = std::clamp(selection, 0, last);

    state.gizmoDragging = false;
    state.hierarchyPressed = false;
    state.hierarchyDragging = false;
    state.filePressed = false;
    state.fileDragging = false;
    state.componentSearchOpen = false;

    if (state.editorMode == kModePrefab) state.prefabDirty = true;
    // An undo (or redo) back to the saved scene still counts as a change.
    noteSceneChange(state);
    return true;
}

}  // namespace

void pushUndo(EditorState& state, const std::string& label) {
    if (state.gameRuntime) return;
    if (state.objects.empty()) return;
    if (state.editorMode == kModePrefab) state.prefabDirty = true;

    clearLists(redoLists(state));
    HistoryLists undo = undoLists(state);
    alignLists(undo);
    while (undo.snapshots.size() >= size_t(kUndoLimit)) {
        undo.snapshots.erase(undo.snapshots.begin());
        undo.selections.erase(undo.selections.begin());
        undo.labels.erase(undo.labels.begin());
    }
    appendStep(undo, state.objects, state.selectedObject, label);
    noteSceneChange(state);
}

void undoLast(EditorState& state) {
    if (!stepAcross(state, undoLists(state), redoLists(state))) {
        setStatus(state, "Ctrl+Z: neni co vratit.");
        return;
    }
    setStatus(state, "Ctrl+Z: posledni zmena sceny byla vracena.");
}

void redoLast(EditorState& state) {
    if (!stepAcross(state, redoLists(state), undoLists(state))) {
        setStatus(state, "Ctrl+Y: neni co znovu provest.");
        return;
    }
    setStatus(state, "Ctrl+Y: zmena sceny byla znovu provedena.");
}

void clearHistory(EditorState& state) {
    clearLists(undoLists(state));
    clearLists(redoLists(state));
}
