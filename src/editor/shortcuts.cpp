/*
 * Turns one key press into at most one editor command by sending it through a series of gates:
 * game runtime, Blueprint editor, Prefab editor, Ctrl combinations, then plain keys. A gate either
 * ends the press or lets it fall to the next, so their order decides which modes share a command.
 * The Prefab editor intercepts only Escape and plain P; its other keys reach the same branches as
 * in the Scene editor.
 */
#include "editor/shortcuts.h"

#include "blueprint/editor_modes.h"
#include "editor/view_navigation.h"
#include "platform/platform.h"
#include "play/play_mode.h"
#include "project/build_project.h"
#include "project/project.h"
#include "project/project_create.h"
#include "scene/object_commands.h"
#include "scene/undo.h"

namespace {

void setTool(EditorState& state, TransformTool tool) {
    static const char* const kMessages[] = {"Tool prepnut na Move.", "Tool prepnut na Rotate.",
                                            "Tool prepnut na Scale."};
    // The tool's value also indexes the message table, so the messages must stay in the order of
    // TransformTool.
    state.transformTool = tool;
    setStatus(state, kMessages[tool]);
}

// Ctrl combinations of the common table; every other Ctrl key does nothing.
void runCtrlShortcut(EditorState& state, int key) {
    if (key == vk::letter('Z')) {
        // Ctrl+Shift+Z is the other common spelling of redo.
        if (platformShiftHeld())
            redoLast(state);
        else
            undoLast(state);
    } else if (key == vk::letter('Y')) {
        redoLast(state);
    } else if (key == vk::letter('S')) {
        // Plain Ctrl+S works inside the Prefab editor, while saving under a new name first has to
        // leave it and is dropped when leaveEditorModes returns false. Opening, creating and
        // building a project follow the same rule.
        if (!platformShiftHeld())
            saveProjectOrPrefab(state);
        else if (leaveEditorModes(state))
            saveProjectAs(state);
    } else if (key == vk::letter('O')) {
        if (leaveEditorModes(state)) openProjectWithDialog(state);
    } else if (key == vk::letter('C')) {
        copySelectedObject(state);
    } else if (key == vk::letter('V')) {
        pasteObject(state);
    } else if (key == vk::letter('D')) {
        duplicateSelectedObject(state);
    } else if (key == vk::letter('N')) {
        if (leaveEditorModes(state)) createProject(state, kTemplateBasic);
    } else if (key == vk::letter('B')) {
        if (leaveEditorModes(state)) buildProject(state);
    }
}

}  // namespace

void runShortcut(EditorState& state, int key) {
    const bool ctrl = platformCtrlHeld();
    // Ctrl is excluded here, so Ctrl+P goes on to runCtrlShortcut, where it is bound to nothing.
    const bool playKey = key == vk::letter('P') && !ctrl;
    // A built game is played, not edited: none of the editing commands (nor
    // the project dialogs, which would turn the player into an editor) act
    // in the game runtime. P there only stops (freezes) the game.
    if (state.gameRuntime) {
        if (playKey) togglePlayMode(state);
        return;
    }
    if (state.editorMode == kModeBlueprint) {
        if (ctrl && key == vk::letter('S')) saveBlueprint(state);
        else if (key == vk::Escape) leaveBlueprintEditor(state);
        return;
    }
    if (state.editorMode == kModePrefab) {
        if (key == vk::Escape) {
            leavePrefabEditor(state);
            return;
        }
        if (playKey) {
            togglePlayMode(state);  // says that games start in the Scene editor
            return;
        }
    }
    if (ctrl) {
        runCtrlShortcut(state, key);
        return;
    }
    const int count = int(state.objects.size());
    if (key == vk::Tab) {
        // Besides having nothing to select, an empty scene would make the remainder below divide
        // by zero.
        if (count == 0) return;
        // With no valid selection, -1 makes the next index 0, the first object. With three objects
        // and the last one selected, (2 + 1) % 3 wraps to 0 as well.
        const int current = isValidObjectIndex(state, state.selectedObject) ? state.selectedObject : -1;
        state.selectedObject = (current + 1) % count;
        setStatus(state, "Vybran dalsi objekt v Hierarchy.");
    } else if (key == vk::F1) {
        // Function keys have consecutive virtual-key codes, so F1 + 1 and F1 + 2 below are F2 and
        // F3.
        setTool(state, kToolMove);
    } else if (key == vk::F1 + 1) {
        setTool(state, kToolRotate);
    } else if (key == vk::F1 + 2) {
        setTool(state, kToolScale);
    } else if (key == vk::letter('F')) {
        frameSelection(state);
    } else if (key == vk::letter('G')) {
        addCubeObject(state);
    } else if (key == vk::Delete) {
        deleteSelectedObject(state);
    } else if (playKey) {
        togglePlayMode(state);
    } else if (key >= vk::digit(1) && key <= vk::digit(9)) {
        // Keys 1 to 9 reach the first nine objects. With three objects, key 4 gives index 3 and is
        // ignored without a message.
        const int index = key - vk::digit(1);
        if (index >= count) return;
        state.selectedObject = index;
        setStatus(state, "Objekt vybran ciselne.");
    }
}
