/*
 * Decides from the editor state and a record of the last drawn frame whether the loop draws again.
 * frameMustBeDrawn only reads that record; noteFrameDrawn has to follow each drawing with the same
 * client size, or the next comparison runs against a stale picture.
 */
#include "app/frame_pacing.h"

#include <algorithm>

bool stateKeepsChanging(const EditorState& state) {
    if (state.playMode || state.gameRuntime) return true;
    // Held keys fly the camera and move the selection; the routing keeps the
    // table, so any key still down counts.
    if (std::any_of(state.keyDown.begin(), state.keyDown.end(), [](bool down) { return down; })) return true;
    const bool dragging = state.mouseLookHeld || state.gizmoDragging || state.hierarchyPressed ||
                          state.hierarchyDragging || state.filePressed || state.fileDragging ||
                          state.panelResizing || state.blueprintNodeDragging;
    // A drag or overlay flag left out of these two lists gets no frames of its own between
    // messages.
    const bool overlay = state.createMenuOpen || state.objectMenuOpen || state.projectMenuOpen ||
                         state.filesCreateMenuOpen || state.fileItemMenuOpen || state.renameOpen ||
                         state.numberEditOpen || state.componentSearchOpen || state.hubMenuOpen ||
                         state.blueprintPaletteOpen;
    return dragging || overlay;
}

bool frameMustBeDrawn(const EditorState& state, const FramePacing& pacing, bool messagesHandled,
                      int clientWidth, int clientHeight) {
    // A status text changed by the update alone, with no message, differs here once; after
    // noteFrameDrawn stores it the loop can rest again.
    return !pacing.anyDrawn || messagesHandled || stateKeepsChanging(state) ||
           state.statusLine != pacing.drawnStatus || clientWidth != pacing.drawnWidth ||
           clientHeight != pacing.drawnHeight;
}

void noteFrameDrawn(FramePacing& pacing, const EditorState& state, int clientWidth, int clientHeight) {
    pacing.anyDrawn = true;
    pacing.drawnStatus = state.statusLine;
    pacing.drawnWidth = clientWidth;
    pacing.drawnHeight = clientHeight;
}
