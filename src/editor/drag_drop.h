// Drags that end in the editor's panels. A tile of the Files view (a script,
// an OBJ model, a prefab or an image) pressed and moved 6 pixels becomes a
// drag; released over the Scene view, the Hierarchy or the Inspector it
// creates an object, places a prefab, attaches a script or applies a texture.
// A Hierarchy row dragged onto the Inspector makes the selected object
// collect the dragged one.
//
// Files drag: idle -> (press on a draggable tile) pressed -> (move >= 6)
// dragging -> (release) idle, with the mouse captured from press to release.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "core/rect.h"

void startFilePress(EditorState& state, int entry, int x, int y);
// Every mouse move while pressed or dragging.
void updateFileDrag(EditorState& state, int x, int y);
// The left release; false when no Files press or drag exists.
bool dropFile(EditorState& state, int x, int y);
// The release of a Hierarchy drag; false unless a drag ends on the Inspector.
bool assignObjectReference(EditorState& state, int x, int y);
// Ends a Files press or drag without dropping anything.
void cancelFilePress(EditorState& state);

// The label that follows the pointer while dragging, kept inside the window.
Rect fileDragLabelRect(const EditorState& state);
void drawFileDragLabel(EditorState& state);
