// handleWindowMessage: every window message arrives here during the drain of
// the frame loop and is routed by mode and overlay. The first matching
// branch handles a message. The routing keeps the held-key table itself and
// handles the text-entry keys of the three keyboard overlays; everything else
// goes to the handler of the part that owns it.
#include <algorithm>

#include "app/app.h"
#include "app/frame_composition.h"
#include "core/utf8.h"
#include "editor/editor_input.h"
#include "editor/hierarchy.h"
#include "editor/inline_editors.h"
#include "editor/inspector.h"
#include "editor/layout.h"
#include "editor/shortcuts.h"
#include "editor/view_navigation.h"
#include "editor/viewport_interaction.h"
#include "project/project.h"
#include "project/project_create.h"
#include "project/project_hub.h"
#include "scene/undo.h"

namespace {

constexpr size_t kSearchLimit = 40;

bool hubShown(const EditorState& s) { return s.projectHubShown && !s.gameRuntime; }
bool blueprintShown(const EditorState& s) { return s.editorMode == kModeBlueprint && !s.gameRuntime; }

void requestQuit(EditorState& state) {
    state.quitRequested = true;
    platformPostQuit();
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
            requestQuit(state);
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
        requestQuit(state);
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

// The Blueprint canvas keeps a dragged node inside the canvas area.
void blueprintDragMove(EditorState& state, int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
    const int node = state.draggedBlueprintNode;
    if (state.blueprintNodeDragging && node >= 0 && node < int(state.blueprintNodes.size())) {
        int w = 0, h = 0;
        layoutSize(state, w, h);
        BlueprintNode& n = state.blueprintNodes[size_t(node)];
        n.x = std::clamp(x - state.blueprintGrabX - 230, 8, std::max(std::max(w - 280, 520) - 432, 8));
        n.y = std::clamp(y - state.blueprintGrabY - 44, 8, std::max(h - 138, 8));
        state.blueprintDirty = true;
    }
    platformSetCursor(CursorKind::Arrow);
}

void blueprintRightPress(EditorState& state, int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
    int w = 0, h = 0;
    layoutSize(state, w, h);
    if (x < 230 || x >= std::max(w - 280, 520) || y < 44 || y >= h) {
        state.blueprintPaletteOpen = false;
        return;
    }
    state.blueprintPaletteOpen = true;
    state.blueprintPaletteX = x;
    state.blueprintPaletteY = y;
    setStatus(state, "Blueprint: vyber node k pridani.");
}

void leftUp(EditorState& state, int x, int y) {
    if (state.panelResizing) endPanelResize(state);  // and the release goes on
    if (state.hierarchyPressed || state.hierarchyDragging) hierarchyRelease(state, x, y);
    if (state.gizmoDragging) endGizmoDrag(state);
}

void rightDown(EditorState& state, int x, int y) {
    if (state.renameOpen || state.numberEditOpen) return;
    if (state.gizmoDragging || state.hierarchyPressed || state.hierarchyDragging || state.middlePanHeld) return;
    beginMouseLook(state, x, y);
}

void rightUp(EditorState& state) {
    if (!state.mouseLookHeld) return;
    endMouseLook(state);
}

}  // namespace

void handleWindowMessage(EditorState& state, const WindowMessage& m) {
    switch (m.kind) {
        case MessageKind::Destroy:
            requestQuit(state);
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
                blueprintDragMove(state, m.x, m.y);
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
                return;  // the Blueprint canvas owns its presses
            } else if (m.kind == MessageKind::LeftDown) {
                editorLeftPress(state, m.x, m.y);
            } else {
                editorDoubleClick(state, m.x, m.y);
            }
            return;
        }
        case MessageKind::LeftUp:
            if (hubShown(state) || blueprintShown(state)) return;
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
                blueprintRightPress(state, m.x, m.y);
            } else {
                rightDown(state, m.x, m.y);
            }
            return;
        case MessageKind::RightUp:
            if (hubShown(state) || blueprintShown(state)) return;
            rightUp(state);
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
