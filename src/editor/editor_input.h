// The editor's mouse handlers: the left-press dispatch, the mouse-move order,
// the double click, and the resizing of panels by their edges.
//
// A left press is offered to the editor's parts in one fixed order and the
// first that takes it ends the dispatch; a move goes to whatever drag is in
// progress, in a fixed order too. The routing of window messages calls these.
#pragma once

#include "core/editor_state.h"

void editorLeftPress(EditorState& state, int x, int y);
void editorMouseMove(EditorState& state, int x, int y);
void editorDoubleClick(EditorState& state, int x, int y);
// Wheel notches at (x, y): the panel under the pointer scrolls (Hierarchy,
// Inspector, the Files view); over the Scene view the camera dollies, or
// during mouse look its fly speed steps. Nothing while an overlay is open or
// a gizmo drag runs.
void editorWheel(EditorState& state, int x, int y, int notches);

// Panel resizing. A press on an edge starts it (true when one was hit); moves
// size the panel by the travel since the press; the left release ends it.
bool beginPanelResize(EditorState& state, int x, int y, int width, int height);
void updatePanelResize(EditorState& state, int x, int y);
void endPanelResize(EditorState& state);
