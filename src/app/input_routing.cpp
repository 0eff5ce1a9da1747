// handleWindowMessage: every window message arrives here during the drain of
// the frame loop and is routed by mode and overlay. The first matching
// branch handles a message. The routing keeps the held-key table itself and
// handles the text-entry keys of the three keyboard overlays; everything else
// goes to the handler of the part that owns it.
#include <algorithm>

#include "app/app.h"
#include "app/frame_composition.h"
#include "blueprint/blueprint_canvas.h"
#include "blueprint/editor_modes.h"
#include "core/utf8.h"
#include "editor/drag_drop.h"
#include "editor/editor_input.h"
#include "editor/hierarchy.h"
#include "editor/inline_editors.h"
#include "editor/inspector.h"
#include "editor/layout.h"
#include "editor/menus.h"
#include "editor/shortcuts.h"
#include "editor/view_navigation.h"
#include "editor/viewport_interaction.h"
#include "project/file_operations.h"
#include "project/project.h"
#include "project/project_create.h"
#include "project/project_hub.h"
#include "project/recovery.h"
#include "project/unsaved_changes.h"
#include "scene/undo.h"

namespace {

constexpr size_t kSearchLimit = 40;

// A running game overrides both modes: with gameRuntime set, neither the Hub nor the Blueprint
// canvas takes input, whatever the other fields say.
bool hubShown(const EditorState& s) { return s.projectHubShown && !s.gameRuntime; }
bool blueprintShown(const EditorState& s) { return s.editorMode == kModeBlueprint && !s.gameRuntime; }

// Sets the flag and also posts the platform's quit message. The frame loop stops on either one,
// after finishing the current frame.
void requestQuit(EditorState& state) {
    state.quitRequested = true;
    platformPostQuit();
}

// Escape in the Scene editor and the Hub, and closing the window: unsaved
// changes are asked about first. A quit with nothing left unsaved takes the
// recovery copy with it.
void requestQuitKeepingWork(EditorState& state) {
    // The window can be closed from the Prefab or Blueprint editor: they are
    // left first (saving a changed prefab, as "Scene" does), so that the
    // question saves the scene itself and never the prefab's objects in its
    // place. A prefab that cannot be saved keeps the program running.
    if (!state.gameRuntime && !leaveEditorModes(state)) return;
    if (!settleUnsavedChanges(state)) return;
    if (!state.gameRuntime) removeRecoveryCopy(state.projectFolder);
    requestQuit(state);
}

// Ctrl+Z (and the redo keys) reach the history even while a search is being
// typed, and close the search whether or not there is anything to step over.
void closeSearchAndUndo(EditorState& state, int key) {
    state.componentSearchOpen = false;
    if (key == vk::letter('Y') || platformShiftHeld()) redoLast(state);
    else undoLast(state);
}

void keyDownMessage(EditorState& state, const WindowMessage& m) {
    const int key = m.key;
    if (hubShown(state)) {
        if (key == vk::Escape) {
            requestQuitKeepingWork(state);
            return;
        }
        if (!platformCtrlHeld()) return;
        if (key == vk::letter('O')) openProjectWithDialog(state);
        else if (key == vk::letter('N')) createProject(state, kTemplateBasic);
        return;
    }
    // The overlays and the search take every key and record none as held.
    if (state.renameOpen) {
        if (key == vk::Return) commitRename(state);
        else if (key == vk::Escape) cancelRename(state);
        else if (key == vk::Back) utf8::popBack(state.renameText);
        return;
    }
    if (state.numberEditOpen) {
        if (key == vk::Return) commitNumber(state);
        else if (key == vk::Escape) cancelNumber(state);
        else if (key == vk::Back) utf8::popBack(state.numberText);
        return;
    }
    if (state.componentSearchOpen) {
        if (key == vk::Return) inspectorSearchEnter(state);
        else if (key == vk::Escape) inspectorSearchClose(state);
        else if (key == vk::Back) utf8::popBack(state.componentSearchText);
        else if ((key == vk::letter('Z') || key == vk::letter('Y')) && platformCtrlHeld() && !m.repeat &&
                 !state.gameRuntime)
            closeSearchAndUndo(state, key);
        return;
    }
    if (blueprintShown(state)) {
        runShortcut(state, key);
        return;
    }
    const bool prefabEditor = state.editorMode == kModePrefab && !state.gameRuntime;
    if (key == vk::Escape && !prefabEditor) {
        requestQuitKeepingWork(state);
        return;
    }
    // An auto-repeat reaches the held-key table but not the shortcuts again.
    if (!m.repeat) runShortcut(state, key);
    if (!platformCtrlHeld() && key >= 0 && key < 256) state.keyDown[size_t(key)] = true;
}

bool isNumberCharacter(uint32_t c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

void charMessage(EditorState& state, uint32_t c) {
    if (state.renameOpen) {
        if (c < 32 || c == 127) return;
        if (utf8::length(state.renameText) >= kRenameTextLimit) return;
        utf8::append(state.renameText, c);
    } else if (state.numberEditOpen) {
        if (utf8::length(state.numberText) >= kNumberTextLimit) return;
        if (isNumberCharacter(c)) utf8::append(state.numberText, c);
        else if (c == ',') state.numberText.push_back('.');
    } else if (state.componentSearchOpen) {
        if (c < 32 || c == 127) return;
        if (utf8::length(state.componentSearchText) >= kSearchLimit) return;
        utf8::append(state.componentSearchText, c);
    }
}

void leftUp(EditorState& state, int x, int y) {
    if (state.panelResizing) endPanelResize(state);  // and the release goes on
    if (dropFile(state, x, y)) return;
    if (state.hierarchyPressed || state.hierarchyDragging) hierarchyRelease(state, x, y);
    if (state.gizmoDragging) endGizmoDrag(state);
}

void rightDown(EditorState& state, int x, int y) {
    if (state.renameOpen || state.numberEditOpen) return;
    if (filesViewRightPress(state, x, y)) return;
    if (state.gizmoDragging || state.hierarchyPressed || state.hierarchyDragging || state.middlePanHeld) return;
    beginMouseLook(state, x, y);
}

void rightUp(EditorState& state, int x, int y) {
    if (!state.mouseLookHeld) return;
    if (!endMouseLook(state)) openContextMenu(state, x, y);  // a right click that did not move
}

}  // namespace

void handleWindowMessage(EditorState& state, const WindowMessage& m) {
    switch (m.kind) {
        case MessageKind::Destroy:
            requestQuitKeepingWork(state);
            return;
        case MessageKind::Paint:
            renderFrame(state);
            return;
        case MessageKind::KeyDown:
            keyDownMessage(state, m);
            return;
        case MessageKind::KeyUp:
            if (m.key >= 0 && m.key < 256) state.keyDown[size_t(m.key)] = false;
            return;
        case MessageKind::AllKeysUp:
            // A dialog or another window took the keys' releases: nothing
            // held before may go on moving the camera or the selection.
            state.keyDown.fill(false);
            return;
        case MessageKind::Char:
            charMessage(state, m.character);
            return;
        case MessageKind::MouseMove:
            if (hubShown(state)) {
                state.mouseX = m.x;
                state.mouseY = m.y;
                platformSetCursor(CursorKind::Arrow);
            } else if (blueprintShown(state)) {
                int w = 0, h = 0;
                layoutSize(state, w, h);
                blueprintDragMove(state, m.x, m.y, w, h);
            } else {
                editorMouseMove(state, m.x, m.y);
            }
            return;
        case MessageKind::LeftDown:
        case MessageKind::LeftDoubleClick: {
            if (hubShown(state)) {
                // A double click in the Hub counts as a click.
                int w = 0, h = 0;
                layoutSize(state, w, h);
                handleHubPress(state, w, h, m.x, m.y);
            } else if (blueprintShown(state)) {
                // The canvas owns its presses, double clicks included.
                int w = 0, h = 0;
                layoutSize(state, w, h);
                blueprintPress(state, m.x, m.y, w, h);
            } else if (m.kind == MessageKind::LeftDown) {
                editorLeftPress(state, m.x, m.y);
            } else {
                editorDoubleClick(state, m.x, m.y);
            }
            return;
        }
        case MessageKind::LeftUp:
            if (hubShown(state)) return;
            if (blueprintShown(state)) {
                blueprintRelease(state);
                return;
            }
            leftUp(state, m.x, m.y);
            return;
        case MessageKind::RightDown:
            if (hubShown(state)) {
                state.mouseX = m.x;
                state.mouseY = m.y;
                int w = 0, h = 0;
                layoutSize(state, w, h);
                handleHubRightPress(state, w, h, m.x, m.y);
            } else if (blueprintShown(state)) {
                int w = 0, h = 0;
                layoutSize(state, w, h);
                blueprintRightPress(state, m.x, m.y, w, h);
            } else {
                rightDown(state, m.x, m.y);
            }
            return;
        case MessageKind::RightUp:
            if (hubShown(state) || blueprintShown(state)) return;
            rightUp(state, m.x, m.y);
            return;
        case MessageKind::DropFiles:
            // The Hub takes no files; the platform has already released the drop.
            if (!hubShown(state)) importDroppedFiles(state, m.paths);
            return;
        case MessageKind::MouseWheel:
            if (hubShown(state)) {
                int w = 0, h = 0;
                layoutSize(state, w, h);
                hubWheel(state, w, h, m.x, m.y, m.wheelY);
            } else if (!blueprintShown(state)) {
                editorWheel(state, m.x, m.y, m.wheelY);
            }
            return;
        case MessageKind::MiddleDown:
            if (hubShown(state) || blueprintShown(state)) return;
            if (state.renameOpen || state.numberEditOpen || state.hierarchyPressed || state.hierarchyDragging) return;
            beginMiddlePan(state, m.x, m.y);
            return;
        case MessageKind::MiddleUp:
            endMiddlePan(state);
            return;
        default:
            return;
    }
}
