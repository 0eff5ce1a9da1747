/*
 * Routes left presses, moves, double clicks and wheel turns to the editor part that should have
 * them. The press, double-click and wheel handlers first lay out the window and recompute the
 * Scene rectangle, since the hit tests that follow depend on it; then each handler tries its
 * candidates in order and stops at the first that applies. An open rename or number overlay blocks
 * all of them. Panel resizing is kept here as well, as a press, move and release sequence that
 * holds the mouse capture.
 */
#include "editor/editor_input.h"

#include <algorithm>

#include "blueprint/editor_modes.h"
#include "editor/drag_drop.h"
#include "editor/hierarchy.h"
#include "editor/inline_editors.h"
#include "editor/inspector.h"
#include "editor/layout.h"
#include "editor/menus.h"
#include "editor/view_navigation.h"
#include "editor/viewport_interaction.h"
#include "platform/platform.h"
#include "project/file_operations.h"

namespace {

bool overlayOpen(const EditorState& state) { return state.renameOpen || state.numberEditOpen; }

CursorKind cursorForEdge(int edge) { return edge == kEdgeBottom ? CursorKind::SizeNS : CursorKind::SizeWE; }

bool pressBottomTab(EditorState& state, int x, int y, int height) {
    const int bottomTop = bottomPanelTop(state, height);
    if (bottomTabRect(bottomTop, kTabFiles).contains(x, y)) {
        state.bottomTab = kTabFiles;
        setStatus(state, "Prepnuto na Files.");
        return true;
    }
    if (bottomTabRect(bottomTop, kTabConsole).contains(x, y)) {
        state.bottomTab = kTabConsole;
        setStatus(state, "Prepnuto na Console.");
        return true;
    }
    return false;
}

// Presses anywhere on the palette box are taken, so they never pick through it.
bool pressToolPalette(EditorState& state, int x, int y) {
    const Rect& view = state.viewportRect;
    if (!toolPaletteRect(view).contains(x, y)) return false;
    static const char* const kMessages[] = {"Tool prepnut na Move.", "Tool prepnut na Rotate.",
                                            "Tool prepnut na Scale."};
    // The messages are indexed by the tool value itself, so the array must keep the order and
    // range of the tool constants.
    for (int tool = kToolMove; tool <= kToolScale; ++tool) {
        if (toolButtonRect(view, tool).contains(x, y)) {
            state.transformTool = tool;
            setStatus(state, kMessages[tool]);
        }
    }
    return true;
}

// The Prefab editor's "Scene" and "Save" buttons, drawn by the top bar.
bool pressPrefabButtons(EditorState& state, int x, int y) {
    // These buttons count only in the Prefab editor; elsewhere a press at the same spot must go on
    // to the next candidate.
    if (state.editorMode != kModePrefab || state.gameRuntime) return false;
    if (kPrefabSceneButton.contains(x, y)) {
        leavePrefabEditor(state);
        return true;
    }
    if (kPrefabSaveButton.contains(x, y)) {
        savePrefab(state);
        return true;
    }
    return false;
}

}  // namespace

bool beginPanelResize(EditorState& state, int x, int y, int width, int height) {
    const PanelEdge edge = hitPanelEdge(state, x, y, width, height);
    if (edge == kEdgeNone) return false;
    state.panelEdge = edge;
    // The sizes at the press are the base for every later move. Open menus are closed below
    // because the layout under them is about to change.
    state.resizeStartHierarchyWidth = state.hierarchyWidth;
    state.resizeStartInspectorWidth = state.inspectorWidth;
    state.resizeStartBottomHeight = state.bottomPanelHeight;
    state.resizePressX = x;
    state.resizePressY = y;
    state.panelResizing = true;
    state.createMenuOpen = false;
    state.objectMenuOpen = false;
    state.filesCreateMenuOpen = false;
    state.fileItemMenuOpen = false;
    platformCaptureMouse(true);
    setStatus(state, "Tahni hranu panelu pro zmenu velikosti.");
    return true;
}

void updatePanelResize(EditorState& state, int x, int y) {
    if (!state.panelResizing) return;
    const int dx = x - state.resizePressX;
    const int dy = y - state.resizePressY;
    // The Inspector and the bottom panel grow against the axis, hence the minus signs. With the
    // Inspector at 300 and the pointer moved from x = 900 to 880, dx is -20 and the new width is
    // 320.
    switch (state.panelEdge) {
        case kEdgeHierarchy: state.hierarchyWidth = state.resizeStartHierarchyWidth + dx; break;
        case kEdgeInspector: state.inspectorWidth = state.resizeStartInspectorWidth - dx; break;
        case kEdgeBottom: state.bottomPanelHeight = state.resizeStartBottomHeight - dy; break;
        default: break;
    }
    // Limits are applied after the raw size is computed. As each move starts again from the size
    // at the press, travel past a limit does not build up, and the edge meets the pointer again on
    // the way back.
    fitPanelSizes(state, state.frame.width, state.frame.height);
    platformSetCursor(cursorForEdge(state.panelEdge));
}

void endPanelResize(EditorState& state) {
    // Without a running resize this must do nothing, or it would release a capture that belongs to
    // another drag.
    if (!state.panelResizing) return;
    state.panelResizing = false;
    state.panelEdge = kEdgeNone;
    platformCaptureMouse(false);
    setStatus(state, "Velikost panelu upravena.");
}

void editorLeftPress(EditorState& state, int x, int y) {
    int width = 0, height = 0;
    layoutSize(state, width, height);
    computeViewportRect(state, width, height);
    if (overlayOpen(state)) return;
    // Menus come before everything below them, so a press on an open menu cannot reach the panel
    // or the scene it covers.
    if (menusPress(state, x, y)) return;
    if (pressPrefabButtons(state, x, y)) return;
    // Edges are tested before tabs and panels, so a press in an edge's grab zone resizes instead
    // of acting on what lies under it.
    if (beginPanelResize(state, x, y, width, height)) return;
    if (pressBottomTab(state, x, y, height)) return;
    if (inspectorClick(state, x, y)) return;
    if (filesViewPress(state, x, y)) return;
    if (pressToolPalette(state, x, y)) return;
    // The gizmo is offered the press before scene picking, so grabbing a handle drags the selected
    // object rather than selecting whatever is behind it.
    if (beginGizmoDrag(state, x, y)) return;
    // The panel test is needed because hierarchyPress finds its row from y alone; without it a
    // press in the Scene view at a row's height would start a Hierarchy press.
    if (hierarchyPanelRect(state, width, height).contains(x, y) && hierarchyPress(state, x, y)) return;
    if (state.viewportRect.contains(x, y)) pickObjectAt(state, x, y);
}

void editorMouseMove(EditorState& state, int x, int y) {
    if (overlayOpen(state)) return;
    // A running resize comes before the hover test, because the pointer can leave the edge once
    // the panel has reached a size limit.
    if (state.panelResizing) {
        updatePanelResize(state, x, y);
        return;
    }
    const PanelEdge hover = hitPanelEdge(state, x, y, state.frame.width, state.frame.height);
    if (hover != kEdgeNone) {
        platformSetCursor(cursorForEdge(hover));
        return;
    }
    if (state.filePressed || state.fileDragging) {
        updateFileDrag(state, x, y);
        return;
    }
    if (state.hierarchyPressed || state.hierarchyDragging) {
        hierarchyMove(state, x, y);
        return;
    }
    if (state.gizmoDragging) {
        updateGizmoDrag(state, x, y);
        return;
    }
    if (state.mouseLookHeld) {
        updateMouseLook(state, x, y);
        return;
    }
    if (state.middlePanHeld) {
        updateMiddlePan(state, x, y);
        return;
    }
    // Reached only when no edge is hovered and no drag or camera move is running, so the resize
    // cursor is put back here.
    platformSetCursor(CursorKind::Arrow);
}

void editorDoubleClick(EditorState& state, int x, int y) {
    int width = 0, height = 0;
    layoutSize(state, width, height);
    computeViewportRect(state, width, height);
    if (overlayOpen(state)) return;
    // Ends any press still pending, so that its release does not also select a row or drop a file.
    cancelHierarchyPress(state);
    cancelFilePress(state);

    // While Files is shown, a double click anywhere in the bottom panel ends here and is not tried
    // against the name field or the Hierarchy.
    if (state.bottomTab == kTabFiles && bottomPanelRect(state, width, height).contains(x, y)) {
        openFilesEntry(state, fileTileAt(state, x, y));
        return;
    }
    if (const SceneObject* selected = selectedObjectPtr(state);
        selected && inspectorNameFieldRect(inspectorPanelLeft(state, width)).contains(x, y)) {
        openRenameOverlay(state, kRenameObjectName, state.selectedObject, selected->name);
        return;
    }
    // Only a row of the panel itself: a double click in the Scene view at the
    // height of some row is not a request to focus that row's object.
    if (!hierarchyPanelRect(state, width, height).contains(x, y)) return;
    const int object = hierarchyRowAt(state, y);
    if (isValidObjectIndex(state, object)) focusCameraOn(state, object);
}

void editorWheel(EditorState& state, int x, int y, int notches) {
    // A built game is played, not edited: its camera and panels stay put.
    if (state.gameRuntime || overlayOpen(state) || state.gizmoDragging || notches == 0) return;
    int width = 0, height = 0;
    layoutSize(state, width, height);
    computeViewportRect(state, width, height);
    // The bound also keeps the products below small, so a huge notch count cannot overflow them.
    const int turns = std::clamp(notches, -50, 50);  // wheelY > 0 scrolls up, toward the content's start
    // During mouse look the wheel belongs to the camera wherever the pointer is, even over a
    // panel.
    if (state.viewportRect.contains(x, y) || state.mouseLookHeld) {
        sceneViewWheel(state, turns);
        return;
    }
    if (hierarchyPanelRect(state, width, height).contains(x, y)) {
        // The clamp to the content comes with the next draw.
        state.hierarchyScroll = std::max(state.hierarchyScroll - turns * kHierarchyWheelRows * kHierarchyRowStep, 0);
    } else if (inspectorPanelRect(state, width, height).contains(x, y)) {
        state.inspectorScroll = std::max(state.inspectorScroll - turns * kInspectorWheelPixels, 0);
    } else if (state.bottomTab == kTabFiles && bottomPanelRect(state, width, height).contains(x, y)) {
        state.filesScroll = std::max(state.filesScroll - turns * kFileTileRowStep, 0);
        // Files scrolling is clamped to its content at once, not only at 0.
        clampFilesScroll(state, width, height);
    }
}
