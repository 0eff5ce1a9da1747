/*
 * Switches the window between the scene, prefab and blueprint editors and saves what the last two
 * edit. The Prefab editor borrows the scene's own fields (objects, camera, undo history) after
 * moving the scene's values into the prefabSaved fields, while the Blueprint editor has fields of
 * its own. Each open function reads its file into a local list first, then stops Play mode and
 * leaves or saves the current editor, and only then installs the new content. A refused exit from
 * the Prefab editor shows only in editorMode staying kModePrefab, so callers test inPrefabEditor
 * again after leavePrefabEditor.
 */
#include "blueprint/editor_modes.h"

#include <algorithm>
#include <utility>

#include "blueprint/blueprint_file.h"
#include "core/paths.h"
#include "platform/platform.h"
#include "project/files_model.h"
#include "project/project.h"
#include "scene/play_snapshot.h"
#include "scene/prefab_file.h"
#include "scene/undo.h"

namespace {

bool inPrefabEditor(const EditorState& s) { return s.editorMode == kModePrefab && !s.gameRuntime; }
bool inBlueprintEditor(const EditorState& s) { return s.editorMode == kModeBlueprint && !s.gameRuntime; }

// Called before the scene is set aside, so the objects that go into prefabSavedObjects are those
// left after Play mode has ended.
void stopPlayBeforeEntering(EditorState& state) {
    if (state.playMode && !state.gameRuntime) stopPlayMode(state);
}

void closeEditorMenus(EditorState& state) {
    state.createMenuOpen = false;
    state.objectMenuOpen = false;
    state.projectMenuOpen = false;
    state.filesCreateMenuOpen = false;
    state.fileItemMenuOpen = false;
    state.componentSearchOpen = false;
}

void resetCanvasInteraction(EditorState& state) {
    // Reads the drag flag before it is cleared below; the mouse is released only if a node drag
    // was under way.
    if (state.blueprintNodeDragging) platformCaptureMouse(false);
    state.blueprintNodeDragging = false;
    state.draggedBlueprintNode = -1;
    state.blueprintPaletteOpen = false;
}

}  // namespace

void openPrefabEditor(EditorState& state, const std::string& path) {
    std::vector<SceneObject> prefab;
    if (!readPrefabObjects(state, path, prefab)) {
        setStatus(state, "Prefab se nepodarilo otevrit.");
        return;
    }
    stopPlayBeforeEntering(state);
    if (inBlueprintEditor(state)) leaveBlueprintEditor(state);
    // The earlier prefab has to be left before the set-aside below. Otherwise its objects, which
    // now sit in state.objects, would overwrite the scene kept in prefabSavedObjects.
    if (inPrefabEditor(state)) {
        // Both values are taken now because leavePrefabEditor clears prefabDirty and prefabPath.
        const bool wasDirty = state.prefabDirty;
        const bool samePrefab = state.prefabPath == path;
        leavePrefabEditor(state);
        if (inPrefabEditor(state)) return;
        // The save just rewrote the file that was read above.
        if (wasDirty && samePrefab && !readPrefabObjects(state, path, prefab)) {
            setStatus(state, "Prefab se nepodarilo otevrit.");
            return;
        }
    }

    // The lists are moved, not copied, so their old places hold nothing usable until clearHistory
    // and the assignment of the prefab's objects refill them. The camera is copied, so the prefab
    // is first seen from the scene's viewpoint.
    state.prefabSavedObjects = std::move(state.objects);
    state.prefabSavedCamera = state.camera;
    state.prefabSavedSelection = state.selectedObject;
    state.prefabSavedUndoStack = std::move(state.undoStack);
    state.prefabSavedUndoSelections = std::move(state.undoSelections);
    state.prefabSavedUndoLabels = std::move(state.undoLabels);
    state.prefabSavedRedoStack = std::move(state.redoStack);
    state.prefabSavedRedoSelections = std::move(state.redoSelections);
    state.prefabSavedRedoLabels = std::move(state.redoLabels);
    clearHistory(state);

    state.objects = std::move(prefab);
    state.selectedObject = state.objects.empty() ? -1 : 0;
    state.editorMode = kModePrefab;
    state.prefabPath = path;
    state.prefabName = fileNameOf(path);
    state.prefabDirty = false;

    endPressesAndDrags(state);
    closeEditorMenus(state);
    setStatus(state, "Otevren Prefab editor: " + state.prefabName);
}

bool savePrefab(EditorState& state) {
    if (state.prefabPath.empty()) {
        setStatus(state, "Neni otevreny Prefab.");
        return false;
    }
    if (!writePrefabObjects(state, state.prefabPath, state.objects, state.projectFolder)) {
        setStatus(state, "Prefab se nepodarilo ulozit.");
        return false;
    }
    // Reached only after a successful write. On failure the flag stays set, and leavePrefabEditor
    // takes the false result as its reason to stay open.
    state.prefabDirty = false;
    setStatus(state, "Prefab ulozen: " + state.prefabName);
    refreshFiles(state);
    return true;
}

void leavePrefabEditor(EditorState& state) {
    if (state.editorMode != kModePrefab) return;
    // Returns before anything is moved back, so after a failed save the prefab's objects and the
    // scene's set-aside state are both still in place. A prefab without changes is left without
    // writing.
    if (state.prefabDirty && !savePrefab(state)) return;

    state.objects = std::move(state.prefabSavedObjects);
    state.camera = state.prefabSavedCamera;
    state.undoStack = std::move(state.prefabSavedUndoStack);
    state.undoSelections = std::move(state.prefabSavedUndoSelections);
    state.undoLabels = std::move(state.prefabSavedUndoLabels);
    state.redoStack = std::move(state.prefabSavedRedoStack);
    state.redoSelections = std::move(state.prefabSavedRedoSelections);
    state.redoLabels = std::move(state.prefabSavedRedoLabels);
    const int count = int(state.objects.size());
    // With 3 objects a saved selection of 5 becomes 2, and -1 becomes 0. The empty list is handled
    // apart because std::clamp needs its upper bound, here count - 1, to be no less than 0.
    state.selectedObject = count == 0 ? -1 : std::clamp(state.prefabSavedSelection, 0, count - 1);

    state.editorMode = kModeScene;
    endPressesAndDrags(state);
    closeEditorMenus(state);

    // Has to follow the moves above: it clears the prefabSaved lists and resets the saved
    // selection, so running it earlier would discard the scene.
    clearPrefabSetAside(state);
    setStatus(state, "Zpet do Scene editoru.");
}

void openBlueprintEditor(EditorState& state, const std::string& path) {
    std::vector<BlueprintNode> nodes;
    if (!readBlueprintFile(path, nodes)) {
        setStatus(state, "Blueprint se nepodarilo otevrit.");
        return;
    }
    stopPlayBeforeEntering(state);
    if (inPrefabEditor(state)) {
        leavePrefabEditor(state);
        if (inPrefabEditor(state)) return;
    }
    if (inBlueprintEditor(state) && state.blueprintDirty) {
        const bool samePath = state.blueprintPath == path;
        saveBlueprint(state);
        // Reopening the graph that was just saved shows what was saved.
        if (samePath) nodes = state.blueprintNodes;
    }

    state.blueprintNodes = std::move(nodes);
    state.editorMode = kModeBlueprint;
    state.blueprintPath = path;
    state.blueprintName = fileNameOf(path);
    state.blueprintDirty = false;
    resetCanvasInteraction(state);
    // The canvas covers the editor: nothing of it may go on taking the mouse
    // or, like the Add Component search, the keyboard.
    endPressesAndDrags(state);
    closeEditorMenus(state);
    setStatus(state, "Otevren Blueprint editor: " + state.blueprintName);
}

bool saveBlueprint(EditorState& state) {
    if (state.blueprintPath.empty()) {
        setStatus(state, "Neni otevreny Blueprint.");
        return false;
    }
    if (!writeBlueprintFile(state, state.blueprintPath)) {
        setStatus(state, "Blueprint se nepodarilo ulozit.");
        return false;
    }
    state.blueprintDirty = false;
    setStatus(state, "Blueprint ulozen: " + state.blueprintName);
    return true;
}

void leaveBlueprintEditor(EditorState& state) {
    if (state.editorMode != kModeBlueprint) return;
    // Has to come before the clears below, since saveBlueprint refuses an empty blueprintPath and
    // writes blueprintNodes.
    if (state.blueprintDirty) saveBlueprint(state);
    state.editorMode = kModeScene;
    state.blueprintPath.clear();
    state.blueprintName.clear();
    state.blueprintNodes.clear();
    state.blueprintDirty = false;
    resetCanvasInteraction(state);
    setStatus(state, "Zpet do Scene editoru.");
}

// At most one of the two editors is left per call: a successful leavePrefabEditor sets kModeScene,
// which makes the blueprint test false.
bool leaveEditorModes(EditorState& state) {
    if (inPrefabEditor(state)) {
        leavePrefabEditor(state);
        if (inPrefabEditor(state)) return false;
    }
    if (inBlueprintEditor(state)) leaveBlueprintEditor(state);
    return true;
}

void saveProjectOrPrefab(EditorState& state) {
    // While a prefab is open, state.objects holds the prefab and not the scene, so the save must
    // not go on to saveProject.
    if (inPrefabEditor(state)) {
        savePrefab(state);
        return;
    }
    saveProject(state);
}
